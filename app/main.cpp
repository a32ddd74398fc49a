// korplus: the desktop program.
#include "app/my_app.h"

int main(int argc, char** argv) {
  KorApplication app(argc, argv);
  return app.Run();
}
