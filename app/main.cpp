// korplus: the desktop program.
#include "app/my_app.h"

int main(int argc, char** argv) {
  // --help and --version need no window, nor a display to show one on.
  if (const std::optional<int> answered = AnswerWithoutWindows(argc, argv)) return *answered;
  KorApplication app(argc, argv);
  return app.Run();
}
