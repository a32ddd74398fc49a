#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What a file that is not a regular file is, for the message that refuses it.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

void Tell(std::string* why, const std::string& text) {
  if (why) *why = text;
}

}  // namespace

InputFile OpenRegularFile(const std::string& path, std::uint64_t cap, std::string* why) {
  // Non-blocking, so that opening a pipe without a writer returns at once;
  // the check below refuses it before anything is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Tell(why, path + ": " + std::strerror(errno));
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    Tell(why, path + ": " + std::strerror(errno));
    ::close(fd);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    const std::string kind = KindOf(info.st_mode);
    Tell(why, path + " is " + kind + (kind.rfind("not", 0) == 0 ? "." : ", not a file."));
    ::close(fd);
    return nullptr;
  }
  if (static_cast<std::uint64_t>(info.st_size) > cap) {
    Tell(why, path + " is too large for its format (" + std::to_string(info.st_size) + " bytes, at most " +
                  std::to_string(cap) + ")");
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    Tell(why, path + ": " + std::strerror(errno));
    ::close(fd);
    return nullptr;
  }
  return InputFile(file);
}

bool ReadBoundedFile(const std::string& path, std::uint64_t cap, std::string& bytes, std::string* why) {
  InputFile file = OpenRegularFile(path, cap, why);
  if (!file) return false;
  std::string content;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    // A file that grows while it is read is held to the same cap.
    if (content.size() + n > cap) {
      Tell(why, path + " is too large for its format (more than " + std::to_string(cap) + " bytes)");
      return false;
    }
    content.append(buffer, n);
  }
  if (std::ferror(file.get())) {
    Tell(why, path + ": " + std::strerror(errno));
    return false;
  }
  bytes = std::move(content);
  return true;
}

std::string UnreadableReason(const std::string& path, std::uint64_t cap) {
  std::string why;
  return OpenRegularFile(path, cap, &why) ? std::string() : why;
}
