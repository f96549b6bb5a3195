// Start-up of the program's own page in a fresh web view, with WebKit's compositing as the
// toolkit leaves it and with hardware acceleration set to never (what the program picks on a
// software GL renderer). Both variants run in every round, in alternating order, so a noisy
// machine weighs on both alike; the ratios are taken round by round.
//
// First paint is found on the screen: the window's pixels are read every 5 ms and the first
// picture with more than 50 pixels unlike its corner counts. CPU and memory are those of the
// web processes the view started, read 1.5 s after first paint.
//
// Run inside a display: scripts/desktop-session build/bench/orvia_startup_bench [rounds]
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app_scheme.h"
#include "platform/gl_renderer.h"
#include "platform/gtk_windows.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kPollMs = 5;
constexpr int kSettleMs = 1500;
constexpr int kGiveUpMs = 20000;

struct Sample {
  double first_paint_ms = 0;
  double cpu_ms = 0;
  double rss_mib = 0;
};

struct ProcessFigures {
  double cpu_ms = 0;
  double rss_mib = 0;
};

// The processes started below `root`, at any depth.
std::vector<pid_t> descendants(pid_t root) {
  std::vector<std::pair<pid_t, pid_t>> parent_of;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t ppid;
    rest >> state >> ppid;
    parent_of.emplace_back(std::stoi(name), ppid);
  }
  std::vector<pid_t> found{root};
  for (std::size_t i = 0; i < found.size(); ++i)
    for (const auto& [pid, ppid] : parent_of)
      if (ppid == found[i]) found.push_back(pid);
  found.erase(found.begin());
  return found;
}

ProcessFigures figures_of(const std::vector<pid_t>& pids) {
  ProcessFigures figures;
  const double tick_ms = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  for (pid_t pid : pids) {
    const std::string base = "/proc/" + std::to_string(pid);
    std::ifstream stat(base + "/stat");
    std::string line;
    if (std::getline(stat, line)) {
      std::istringstream rest(line.substr(line.rfind(')') + 2));
      std::string field;
      // utime and stime are fields 14 and 15; the rest starts at field 3.
      for (int index = 3; index <= 15 && rest >> field; ++index)
        if (index >= 14) figures.cpu_ms += std::stod(field) * tick_ms;
    }
    std::ifstream status(base + "/status");
    while (std::getline(status, line))
      if (line.rfind("VmRSS:", 0) == 0) figures.rss_mib += std::stod(line.substr(6)) / 1024.0;
  }
  return figures;
}

// More than 50 pixels unlike the one at (4, 4): the page has drawn something.
bool has_content(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window) return false;
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, 0, 0, kWidth, kHeight);
  if (!pixbuf) return false;
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const guchar* corner = pixels + 4 * stride + 4 * channels;
  int differing = 0;
  for (int y = 0; y < gdk_pixbuf_get_height(pixbuf) && differing <= 50; ++y) {
    const guchar* row = pixels + y * stride;
    for (int x = 0; x < gdk_pixbuf_get_width(pixbuf); ++x)
      if (!std::equal(corner, corner + 3, row + x * channels) && ++differing > 50) break;
  }
  g_object_unref(pixbuf);
  return differing > 50;
}

void run_loop_for(int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < until) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    g_usleep(1000);
  }
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool run_variant(bool compositing, Sample& sample) {
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  orvia::platform::register_app_scheme(context);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  if (!compositing)
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
        WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  run_loop_for(200);  // mapped and drawn empty before the clock starts

  const auto start = Clock::now();
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view),
                           orvia::platform::app_page_url("index.html").c_str());
  bool painted = false;
  while (!painted && ms_since(start) < kGiveUpMs) {
    run_loop_for(kPollMs);
    painted = has_content(window);
  }
  sample.first_paint_ms = ms_since(start);
  if (painted) {
    run_loop_for(kSettleMs);
    const ProcessFigures figures = figures_of(descendants(getpid()));
    sample.cpu_ms = figures.cpu_ms;
    sample.rss_mib = figures.rss_mib;
  }

  gtk_widget_destroy(window);
  g_object_unref(context);
  // The web processes leave once their context is gone; wait so the next round starts clean.
  for (int waited = 0; !descendants(getpid()).empty() && waited < 5000; waited += 50)
    run_loop_for(50);
  return painted;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string renderer = orvia::platform::gl_renderer();
  const bool software = renderer.empty() || orvia::platform::is_software_renderer(renderer);
  std::printf("web view start-up, own page, %d rounds; OpenGL: %s (the program %s compositing)\n",
              rounds, renderer.empty() ? "none" : renderer.c_str(),
              software ? "turns off" : "keeps");

  std::vector<Sample> with, without;
  std::vector<double> paint_ratio, cpu_ratio, rss_ratio;
  for (int round = 0; round < rounds; ++round) {
    Sample on, off;
    const bool off_first = round % 2 == 1;
    bool ok = off_first ? run_variant(false, off) : run_variant(true, on);
    ok = (off_first ? run_variant(true, on) : run_variant(false, off)) && ok;
    if (!ok) {
      std::fprintf(stderr, "round %d: a page never painted\n", round + 1);
      return 1;
    }
    with.push_back(on);
    without.push_back(off);
    paint_ratio.push_back(off.first_paint_ms / on.first_paint_ms);
    cpu_ratio.push_back(off.cpu_ms / on.cpu_ms);
    rss_ratio.push_back(off.rss_mib / on.rss_mib);
  }

  const auto column = [](const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> values;
    for (const Sample& s : samples) values.push_back(s.*field);
    return median(values);
  };
  std::printf("%-26s %14s %12s %12s\n", "", "first paint ms", "web CPU ms", "web RSS MiB");
  std::printf("%-26s %14.0f %12.0f %12.1f\n", "compositing (toolkit's)",
              column(with, &Sample::first_paint_ms), column(with, &Sample::cpu_ms),
              column(with, &Sample::rss_mib));
  std::printf("%-26s %14.0f %12.0f %12.1f\n", "acceleration never",
              column(without, &Sample::first_paint_ms), column(without, &Sample::cpu_ms),
              column(without, &Sample::rss_mib));
  std::printf("%-26s %13.2fx %11.2fx %11.2fx\n", "never / compositing (median)",
              median(paint_ratio), median(cpu_ratio), median(rss_ratio));
  return 0;
}
