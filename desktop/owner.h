#pragma once
// A window of the program as the core sees it: an opaque owner handle.
#include <QWidget>

#include "port/platform.h"

inline kor::Owner OwnerOf(QWidget* window) { return static_cast<kor::Owner>(window); }
inline QWidget* WindowOf(kor::Owner owner) { return static_cast<QWidget*>(owner); }
