/*
 * Turns a failed start into a page that the main window can show. A message is built from the
 * sidecar's output or from the log file's path, escaped into a fixed HTML page, percent-encoded
 * into a data: URL and loaded into the window labelled "main". The URL carries the whole page, so
 * showing it needs no running engine. The button asks the shell for a restart through a script
 * object, with an alert as the fallback.
 */
#include "engine/boot_error_page.h"

#include <string_view>
#include <vector>

#include "core/html_escape.h"
#include "core/window_host.h"
#include "engine/engine_port.h"
#include "core/utf8.h"
#include "log/log.h"

namespace orvia {
namespace {

// Lines split at "\n", each without a "\r" before it; a last line without "\n" counts.
std::vector<std::string_view> split_lines(std::string_view text) {
  // The lines are views into the text and last only as long as its storage. "a\r\nb" gives "a" and
  // "b"; "a\n" gives just "a", as the loop ends once nothing is left.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

// Fixed text of the page: no "#" anywhere (it would end a data: URL), colours in rgb().
constexpr std::string_view kPageHead =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>orvia</title><style>"
    "html,body{margin:0;height:100%;background:rgb(11,13,16);color:rgb(199,208,219);"
    "font-family:system-ui,-apple-system,\"Segoe UI\",Roboto,\"Helvetica Neue\",Arial,sans-serif;}"
    "body{display:flex;flex-direction:column;align-items:center;justify-content:center;"
    "gap:14px;padding:32px;box-sizing:border-box;}"
    ".title{font-size:1.15rem;letter-spacing:0.14em;font-weight:600;}"
    ".message{font-size:0.78rem;line-height:1.5;color:rgb(255,157,157);"
    "font-family:ui-monospace,SFMono-Regular,Menlo,Consolas,\"Liberation Mono\",monospace;"
    "text-align:center;max-width:80%;white-space:pre-wrap;word-break:break-word;"
    "overflow-wrap:anywhere;margin:0;}"
    "button{margin-top:10px;padding:7px 18px;font-size:0.82rem;border:1px solid rgb(58,66,80);"
    "border-radius:6px;background:rgb(23,27,34);color:rgb(199,208,219);cursor:pointer;}"
    "</style></head><body><div class=\"title\">orvia</div><pre class=\"message\">";

// Closes the pre element that kPageHead leaves open, so the message has to stand between the two.
constexpr std::string_view kPageTail =
    "</pre><button type=\"button\" id=\"restart\">Restart</button><script>"
    // A missing bridge, a call that throws and a refused or failed call all end in the alert.
    "function relaunchHint(){alert(\"Quit orvia (tray menu: Quit orvia) and relaunch.\");}"
    "document.getElementById(\"restart\").addEventListener(\"click\",function(){"
    "var shell=window.__ORVIA_SHELL__;"
    "if(shell&&typeof shell.invoke===\"function\"){"
    "try{var done=shell.invoke(\"restart_app\");"
    "if(done&&typeof done.catch===\"function\"){done.catch(relaunchHint);}return;}catch(e){}}"
    "relaunchHint();});"
    "</script></body></html>";

}  // namespace

// Searches backwards for the last line that is not blank once trimmed: "a\nb\n \n" yields "b".
// Output without such a line, empty output included, gets the shorter message.
std::string boot_failure_message(std::string_view output) {
  const auto lines = split_lines(output);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const auto line = trim(*it);
    if (!line.empty())
      return "orvia sidecar failed to start:\n" + std::string(line) + "\n" + std::string(kBootHint);
  }
  return "orvia sidecar did not start. " + std::string(kBootHint);
}

std::string boot_timeout_message(const std::filesystem::path& log_file) {
  return "The orvia window did not connect to the local bridge (" +
         std::string(kEngineBaseAddress) +
         ").\nQuit all orvia instances (tray menu: Quit orvia), then relaunch.\n"
         "If this persists, check " +
         log_file.string() + ".";
}

std::string boot_error_page_html(std::string_view message) {
  // Only the message is escaped; head and tail are markup and must stay as they are.
  return std::string(kPageHead) + escape_html(message) + std::string(kPageTail);
}

std::string boot_error_page_url(std::string_view message) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string url = "data:text/html;charset=utf-8,";
  // The bytes are taken as unsigned so that those above 127 stay positive and c >> 4 is an index
  // from 0 to 15.
  for (const unsigned char c : boot_error_page_html(message)) {
    // "%" is not among the plain characters: one in the message becomes "%25" and is not read as
    // the start of an escape. "#" is encoded too.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("-_.~!$&'()*+,;=:@/?").find(static_cast<char>(c)) !=
                           std::string_view::npos;
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      // High half first: a space, byte 0x20, becomes "%20", and the two bytes C3 A9 become
      // "%C3%A9", which the charset in the prefix turns back into one character.
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

// Returns nothing to the caller: a missing window and a failed navigation are only logged.
void show_boot_error(WindowHost& windows, std::string_view message) {
  if (!windows.window_exists("main")) {
    log::error("cannot surface boot error: main webview not found");
    return;
  }
  const std::string url = boot_error_page_url(message);
  if (const Status navigated = windows.navigate("main", url); !navigated)
    log::error("failed to navigate to boot-error page: " + navigated.error());
}

}  // namespace orvia
