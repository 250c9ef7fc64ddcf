// Miradone in a web page: the program on the web front end, in the browser's stored files.
#include <memory>
#include <string>

#include "ground/data_files.h"
#include "ground/program_state.h"
#include "platform/ctrl_break.h"
#include "platform/psf_font.h"
#include "platform/virtual_pc.h"
#include "platform/web/web_front_end.h"
#include "program/startup.h"

int main() {
  using namespace miradone;
  std::string failure;
  try {
    PcFonts fonts = LoadPcFonts();
    StartWebFiles(DataFilePath("NAMES.FIL"));
    std::unique_ptr<FrontEnd> frontEnd = MakeWebFrontEnd();
    Clock clock;
    WebPrinter printer;
    auto state = std::make_unique<ProgramState>();
    state->persons.personsSampleFallback = true;
    VirtualPc pc(*frontEnd, clock, printer);
    pc.graphics.SetFonts(&fonts.font8, &fonts.font16);
    try {
      RunProgram(*state, pc);
    } catch (const CtrlBreak&) {
      // Ctrl-Break: end at once.
    }
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unexpected error";
  }
  ShowWebEndScreen(failure);
  return failure.empty() ? 0 : 1;
}
