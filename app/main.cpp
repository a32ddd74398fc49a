// korplus: the desktop program.
#include "app/my_app.h"

int main(int argc, char** argv) {
  TMyApp app(argc, argv);
  return app.Run();
}
