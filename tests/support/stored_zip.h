#pragma once
// Zip archives made byte by byte, their parts stored as they are (no
// compression), for the tests and fuzz harnesses of the spreadsheet readers:
// a part may claim another unpacked size than it has.
#include <cstdint>
#include <string>
#include <vector>

namespace stored_zip {

inline uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

struct Part {
  std::string name;
  std::string data;
  int64_t declared = -1;  // the unpacked size the archive gives, when it lies
};

inline void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A zip archive of stored (uncompressed) parts.
inline std::string Zip(const std::vector<Part>& parts) {
  std::string out, directory;
  for (const Part& p : parts) {
    const uint32_t size = static_cast<uint32_t>(p.data.size());
    const uint32_t declared = p.declared < 0 ? size : static_cast<uint32_t>(p.declared);
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const auto fields = [&](std::string& s) {
      Put16(s, 20);  // version needed
      Put16(s, 0);   // flags
      Put16(s, 0);   // stored
      Put16(s, 0);   // time
      Put16(s, 0x21);  // date: 1 January 1980
      Put32(s, Crc32(p.data));
      Put32(s, size);
      Put32(s, declared);
      Put16(s, static_cast<uint32_t>(p.name.size()));
      Put16(s, 0);  // extra field
    };
    Put32(out, 0x04034b50);
    fields(out);
    out += p.name + p.data;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);  // made by
    fields(directory);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += p.name;
  }
  const uint32_t at = static_cast<uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(parts.size()));
  Put16(out, static_cast<uint32_t>(parts.size()));
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, at);
  Put16(out, 0);
  return out;
}

}  // namespace stored_zip
