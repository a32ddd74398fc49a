#pragma once
// How the ranking dialogs show a ranking position: "2. = Garden flat", the
// class number counted from 1 for the best class, "=" for the members of a
// class of several, and every second class on a shaded band.
#include <QBrush>
#include <QPalette>
#include <QString>
#include <vector>

class QListWidgetItem;

// The class of every position, counted from 1, from the alternating class
// flags: neighbours with equal flags share a class.
std::vector<int> ClassNumbers(const int* flags, int count);

// Fills item with the line of a position of class klass, tied when its class holds others too.
void ShowClassLine(QListWidgetItem* item, int klass, bool tied, const QString& name, const QPalette& palette);
