#pragma once
// Small dialogs grow to what they show: the whole message, wrapped only past
// a comfortable width, and the whole caption in the title bar.
class QDialog;
class QLabel;

void SizeToText(QDialog* dialog, QLabel* text);
