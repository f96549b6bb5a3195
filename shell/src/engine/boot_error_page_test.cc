/*
 * Pins the boot-error texts, the HTML page built from them and the data: URL that carries it. The
 * URL is checked by decoding it back and comparing it with the HTML, so the two builders must
 * agree byte for byte. The last test runs show_boot_error on the fake windows, through one success
 * and two failures that end up in the log.
 */
#include "engine/boot_error_page.h"

#include <gtest/gtest.h>

#include "app/test_fakes.h"
#include "core/html_escape.h"
#include "log/log.h"

namespace orvia {
namespace {

// Turns each %XX back into its byte, so "%23" becomes "#". A "%" with fewer than two characters
// after it is copied as it stands; std::stoi throws if no hex digit follows.
std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

TEST(BootFailureMessage, TakesTheLastNonBlankLine) {
  const std::string hint(kBootHint);
  const struct {
    std::string output, message;
  } cases[] = {
      {"first\nlast words  \n", "orvia sidecar failed to start:\nlast words\n" + hint},
      {"wanted line\n\n   \n\t\n", "orvia sidecar failed to start:\nwanted line\n" + hint},
      {"a\r\nbind failed\r\n", "orvia sidecar failed to start:\nbind failed\n" + hint},
      {"no line end", "orvia sidecar failed to start:\nno line end\n" + hint},
      {"", "orvia sidecar did not start. " + hint},
      {" \n\r\n", "orvia sidecar did not start. " + hint},
  };
  for (const auto& c : cases) EXPECT_EQ(boot_failure_message(c.output), c.message) << c.output;
  // The cases above build their expected text from kBootHint itself, so its wording is pinned
  // here.
  EXPECT_EQ(hint,
            "Another orvia may already be running and holding port 7878. Quit all orvia instances, "
            "then press Restart.");
}

TEST(BootErrorPage, ShowsMarkupAsText) {
  // An entity already in the input is escaped again, so the reader sees exactly the characters of
  // the message.
  EXPECT_EQ(escape_html("a & <b> \"q\" &amp;"), "a &amp; &lt;b&gt; \"q\" &amp;amp;");
  const std::string html = boot_error_page_html("<script>alert(1)</script>");
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<script>alert(1)"), std::string::npos);
}

TEST(BootErrorPage, FixedTextHasNoHashAndTheRestartFallback) {
  const std::string html = boot_error_page_html("");
  // A raw "#" would start the URL's fragment and cut the page short there.
  EXPECT_EQ(html.find('#'), std::string::npos);
  EXPECT_NE(html.find(">Restart</button>"), std::string::npos);
  EXPECT_NE(html.find("invoke(\"restart_app\")"), std::string::npos);
  EXPECT_NE(html.find("alert(\"Quit orvia (tray menu: Quit orvia) and relaunch.\")"),
            std::string::npos);
  EXPECT_NE(html.find("done.catch(relaunchHint)"), std::string::npos);
  EXPECT_NE(html.find("background:rgb(11,13,16)"), std::string::npos);
}

TEST(BootErrorPage, DataUrlKeepsLineBreaksHashAndPercent) {
  const std::string message = "line one\nissue #12 at 100%\ttab";
  const std::string url = boot_error_page_url(message);
  const std::string prefix = "data:text/html;charset=utf-8,";
  ASSERT_EQ(url.rfind(prefix, 0), 0u);
  // "%" is not in this set because the escapes contain it; the decoding below covers it.
  EXPECT_EQ(url.find_first_of("#\n\r\t ", prefix.size()), std::string::npos);
  EXPECT_EQ(percent_decode(std::string_view(url).substr(prefix.size())),
            boot_error_page_html(message));
}

TEST(ShowBootError, NavigatesMainOrLogsWhyNot) {
  log::ScopedLogCapture capture;
  testing::FakeApp fake;
  show_boot_error(fake.windows, "boom");
  ASSERT_EQ(fake.windows.navigations.size(), 1u);
  EXPECT_EQ(fake.windows.navigations[0].label, "main");
  EXPECT_EQ(fake.windows.navigations[0].url, boot_error_page_url("boom"));

  fake.windows.navigation_failure = "gone";
  show_boot_error(fake.windows, "boom");
  EXPECT_TRUE(capture.contains("[ERROR] failed to navigate to boot-error page: gone"));
  // navigation_failure is still set, yet a missing window gets its own message.
  fake.windows.open.clear();
  show_boot_error(fake.windows, "boom");
  EXPECT_TRUE(capture.contains("[ERROR] cannot surface boot error: main webview not found"));
}

}  // namespace
}  // namespace orvia
