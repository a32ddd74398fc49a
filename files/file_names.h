#pragma once
// Helpers for file names and for splitting printer entries.
#include <string>

// The name part of path, without folder and extension ("/data/CARS.KOR" gives "CARS").
void GetFileName(const std::string& path, std::string& out);
// path without its extension, folder and name kept.
void EjectExt(const std::string& path, std::string& out);
// The first free name of base with the extensions .<letter>01 ... .<letter>99;
// the one ending in 99 when all are taken.
void GenFileName(const std::string& base, char letter, std::string& result);
// Splits text at the first ch; 0 and nothing copied when ch does not occur.
int CutUpTo(char ch, const std::string& text, std::string& before, std::string& after);
// Splits "device,driver,port" at its first two commas; 0 with fewer than two.
int SplitPrinter(const std::string& entry, std::string& device, std::string& driver, std::string& port);
