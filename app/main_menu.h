/*
 * Supplies the constant rows from which the main window builds its commands.
 * MainWindow::AddCommand finds a row by its number, makes an action from the text and attaches the
 * key. Menu order and handlers come from BuildMenu, so reordering rows changes nothing on screen.
 */
#pragma once
// MENU_1, the main window's menu, and ACC, its accelerator table: command
// numbers, item texts (they show the keys themselves) and keys.
#include <Qt>
#include <array>

struct MenuCommand {
  int id;
  const char* text;
  // KeysOf puts this after the platform's standard keys and drops duplicates. kNew has none here,
  // yet still gets the platform's New binding, or Ctrl+N where there is none.
  Qt::Key key;  // Qt::Key_unknown: no accelerator
};

namespace menu1 {
inline constexpr int kLoad = 501;
inline constexpr int kLoadPC = 505;
inline constexpr int kSave = 502;
inline constexpr int kSaveAs = 503;
inline constexpr int kPrinter = 702;
inline constexpr int kExit = 504;
inline constexpr int kEdit = 506;
inline constexpr int kNew = 512;
inline constexpr int kDefineRanking = 509;
inline constexpr int kDeleteRanking = 510;
inline constexpr int kLoadRanking = 550;
inline constexpr int kSaveRanking = 551;
inline constexpr int kSolve = 507;
inline constexpr int kFunction = 601;
// UpdateCheck tests only this item before setting kFunction as well, so the two must be switched
// together.
inline constexpr int kFinalRanking = 602;
inline constexpr int kLoadFunction = 605;
inline constexpr int kHelp = 700;
inline constexpr int kAbout = 701;
}  // namespace menu1

// Each number passed to AddCommand needs a row, because Entry dereferences its search result
// without checking for the end.
inline constexpr std::array<MenuCommand, 18> kMenu1{{
    {menu1::kLoad, "&Load  ( *.KOR )     F3", Qt::Key_F3},
    {menu1::kLoadPC, "Load  (*.&PC)", Qt::Key_unknown},
    {menu1::kSave, "&Save Problem      F2", Qt::Key_F2},
    {menu1::kSaveAs, "Save Problem &As...", Qt::Key_unknown},
    {menu1::kPrinter, "P&rinter [Font and Line Calibration]     ", Qt::Key_unknown},
    {menu1::kExit, "E&xit                      F10", Qt::Key_F10},
    {menu1::kEdit, "&Edit     F4", Qt::Key_F4},
    {menu1::kNew, "&New", Qt::Key_unknown},
    {menu1::kDefineRanking, "&Define        F5", Qt::Key_F5},
    {menu1::kDeleteRanking, "Dele&te ", Qt::Key_unknown},
    {menu1::kLoadRanking, "&Load", Qt::Key_unknown},
    {menu1::kSaveRanking, "&Save", Qt::Key_unknown},
    {menu1::kSolve, "&Solve", Qt::Key_F9},
    {menu1::kFunction, "Fu&nction", Qt::Key_unknown},
    {menu1::kFinalRanking, "Final ran&king", Qt::Key_unknown},
    {menu1::kLoadFunction, "&Load function", Qt::Key_unknown},
    {menu1::kHelp, "&Help     F1", Qt::Key_F1},
    {menu1::kAbout, "&About", Qt::Key_unknown},
}};

// How many files File > Recent Files lists.
inline constexpr int kRecentFiles = 8;
