// The boot-error page: the failure text made from the engine's last output, and the page
// that shows it in window `main` with a Restart button.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvia {

class WindowHost;

inline constexpr std::string_view kBootHint =
    "Another orvia may already be running and holding port 7878. Quit all orvia instances, "
    "then press Restart.";

// "orvia sidecar failed to start:\n{last non-blank line}\n{hint}", or
// "orvia sidecar did not start. {hint}" when `output` has no non-blank line.
std::string boot_failure_message(std::string_view output);

// The text of a boot that never saw the engine serve the shell page; it names `log_file`.
std::string boot_timeout_message(const std::filesystem::path& log_file);

// The self-contained page showing `message` (escaped) with a Restart button.
std::string boot_error_page_html(std::string_view message);

// The page as a data: URL, percent-encoded so that line breaks, "#" and "%" survive.
std::string boot_error_page_url(std::string_view message);

// Loads the page into window `main`; every failure is only logged.
void show_boot_error(WindowHost& windows, std::string_view message);

}  // namespace orvia
