// The web page's front end: the PC screen in the page's canvas, keys from the page, the working
// directory in the browser's storage. The page's side is platform/web/page.js.
#pragma once

#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/printer.h"

namespace miradone {

// The directory the program works in: kept in the browser's IndexedDB between visits.
inline constexpr const char* WEB_WORK_DIRECTORY = "/home/web_user/miradone";

// Reads the stored files into the working directory and makes it the current one; returns when
// they are there (the page goes on meanwhile). The page offers `samplePersons` as NAMES.FIL
// until the program saves its own.
void StartWebFiles(const std::string& samplePersons);
// Replaces the screen by the end screen (the program has ended).
void ShowWebEndScreen(const std::string& failure);

std::unique_ptr<FrontEnd> MakeWebFrontEnd();

// Print jobs go to the browser's print dialog.
class WebPrinter : public Printer {
 public:
  bool Submit(const std::string& text, std::string& error) override;
};

}  // namespace miradone
