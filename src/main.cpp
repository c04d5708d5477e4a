// Process entry: hands over to the program's entry routine.
#include "app/app_main.h"

int main(int argc, char** argv) { return app::run(argc, argv); }
