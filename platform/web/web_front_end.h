// The web page's front end: the PC screen in the page's canvas, keys from the page, the working
// directory in the browser's storage. The page's side is platform/web/page.js.
#pragma once

#include <functional>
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

// What the page's download buttons ask for. The program answers while it waits for a key, so
// that it is between two steps of its own.
enum class WebDownload { ChartJson = 1, Wheels = 2, Calendar = 3 };
void SetWebDownloadHandler(std::function<void(WebDownload)> handler);
// Offers the file at `path` as a download named `name`, then removes the file.
void OfferWebDownload(const std::string& path, const std::string& name, const std::string& type);
// A line in the page's status area (UTF-8).
void ShowWebStatus(const std::string& text);
// The page writes what a request needs beside it (the calendar's span: "FROM\nTO") here.
inline constexpr const char* WEB_REQUEST_FILE = "/tmp/miradone-request.txt";

// Print jobs go to the browser's print dialog.
class WebPrinter : public Printer {
 public:
  bool Submit(const std::string& text, std::string& error) override;
};

}  // namespace miradone
