/*
 * Parses the command line, then returns the parser's exit status or runs the app.
 */
#include "app/game_app.h"
#include "app/options.h"

#include <variant>

int main(int argc, char** argv) {
    auto parsed = app::ParseOptions(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    return app::Run(std::get<app::Options>(parsed));
}
