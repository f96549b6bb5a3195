// Start-up of the program beside a bare web view with the same web build. Three variants, each
// a fresh process with fresh data, configuration and cache folders, timed from its launch:
//   - a bare window: a GTK window with one web view on the program's own scheme, serving the
//     program's embedded web build, with compositing as the toolkit leaves it;
//   - the same bare window with hardware acceleration set to never;
//   - the program itself (its release binary, copied into a folder of its own) with the stub
//     engine of testing/ placed beside it and held back, so the window shows the program's
//     own page from its embedded store, which is what it shows first.
// Every round runs each variant once, in an order that rotates from round to round, so a
// noisy machine weighs on all alike; the ratios are taken round by round.
//
// Each variant is watched on the screen the same way: its window (the viewable top-level
// window of its process) is read every 5 ms, and the first picture with more than 50 pixels
// unlike the one at (4, 4) is its first paint. CPU time and resident memory are those of the
// variant's process and every process below it (the stub engine left out), read 1.5 s after
// first paint.
//
// Run inside a display: scripts/desktop-session build/bench/orvia_startup_bench [rounds]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app_scheme.h"
#include "platform/gl_renderer.h"
#include "platform/gtk_windows.h"
#include "spread.h"

// After the shell's headers: Xlib defines macros (Status, Bool) that they would meet.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using orvia::bench::Spread;
using orvia::bench::spread_of;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kPollMs = 5;
constexpr int kSettleMs = 1500;
constexpr int kGiveUpMs = 60000;
constexpr const char* kEngineName = "orvia-x86_64-unknown-linux-gnu";
constexpr const char* kBareWindowFlag = "--bare-window";

// The bare window, run as a child process of the benchmark: `compositing` false sets hardware
// acceleration to never, as the program does where OpenGL draws in software.
int run_bare_window(int argc, char** argv, bool compositing) {
  gtk_init(&argc, &argv);
  orvia::platform::register_app_scheme(webkit_web_context_get_default());
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* view = webkit_web_view_new();
  if (!compositing)
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
        WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view),
                           orvia::platform::app_page_url("index.html").c_str());
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// --- Processes -------------------------------------------------------------------------------

// `root` and every process started below it, at any depth.
std::vector<pid_t> process_tree(pid_t root) {
  std::vector<std::pair<pid_t, pid_t>> parent_of;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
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
  return found;
}

std::string command_line_of(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
  std::string text((std::istreambuf_iterator<char>(file)), {});
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

struct Figures {
  double cpu_ms = 0;
  double rss_mib = 0;
};

// CPU time and resident memory of `root`'s tree, without the stub engine and what it started.
Figures figures_of_tree(pid_t root) {
  std::vector<pid_t> pids = process_tree(root);
  for (pid_t pid : std::vector<pid_t>(pids))
    if (command_line_of(pid).find(kEngineName) != std::string::npos)
      for (pid_t engine_pid : process_tree(pid)) std::erase(pids, engine_pid);
  Figures figures;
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

pid_t launch(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  gchar** environment = g_get_environ();
  for (const auto& [name, value] : env)
    environment = g_environ_setenv(environment, name.c_str(), value.c_str(), TRUE);
  GPid pid = 0;
  GError* error = nullptr;
  const bool started = g_spawn_async(
      nullptr, args.data(), environment,
      static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                               G_SPAWN_STDERR_TO_DEV_NULL),
      nullptr, nullptr, &pid, &error);
  g_strfreev(environment);
  if (!started) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv.front().c_str(), error->message);
    g_error_free(error);
    return 0;
  }
  return pid;
}

// Asks the variant to end, then ends by force what of its tree is left; reaps it.
void end_tree(pid_t root) {
  const std::vector<pid_t> tree = process_tree(root);
  kill(root, SIGTERM);
  bool reaped = false;
  for (int waited = 0; waited < 10000 && !reaped; waited += 20) {
    reaped = waitpid(root, nullptr, WNOHANG) == root;
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (pid_t pid : tree)
    if (pid != root || !reaped) kill(pid, SIGKILL);
  if (!reaped) waitpid(root, nullptr, 0);
  // The web processes notice their parent's end on their own; wait until they are gone.
  for (int waited = 0; waited < 5000; waited += 50) {
    if (std::none_of(tree.begin(), tree.end(), [](pid_t pid) { return kill(pid, 0) == 0; })) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// --- The screen ------------------------------------------------------------------------------

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

class ScreenWatch {
 public:
  ScreenWatch() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    XSetErrorHandler(ignore_x_error);
    pid_atom_ = XInternAtom(display_, "_NET_WM_PID", False);
  }
  ~ScreenWatch() {
    if (display_) XCloseDisplay(display_);
  }
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  bool open() const { return display_ != nullptr; }

  // The viewable top-level window of process `pid` at least half the size asked for, or 0.
  Window window_of(pid_t pid) {
    Window root_return, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children,
                    &count))
      return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display_, children[i], &attributes) ||
          attributes.map_state != IsViewable || attributes.width < kWidth / 2 ||
          attributes.height < kHeight / 2)
        continue;
      if (pid_of(children[i]) == pid) found = children[i];
    }
    if (children) XFree(children);
    return found;
  }

  // More than 50 pixels unlike the one at (4, 4): the page has drawn something.
  bool has_content(Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return false;
    const int width = std::min(attributes.width, kWidth);
    const int height = std::min(attributes.height, kHeight);
    XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return false;
    // The session's pixels are 32 bits each; other layouts go through Xlib's slower reader.
    const auto pixel = [image](int x, int y) -> unsigned long {
      if (image->bits_per_pixel != 32) return XGetPixel(image, x, y);
      const char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
      return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
    };
    const unsigned long corner = pixel(4, 4);
    int differing = 0;
    for (int y = 0; y < height && differing <= 50; ++y)
      for (int x = 0; x < width; ++x)
        if (pixel(x, y) != corner && ++differing > 50) break;
    XDestroyImage(image);
    return differing > 50;
  }

 private:
  pid_t pid_of(Window window) {
    Atom type;
    int format;
    unsigned long items, left;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display_, window, pid_atom_, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &left, &data) == Success &&
        data && items == 1 && format == 32)
      pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
  }

  Display* display_;
  Atom pid_atom_ = 0;
};

// --- Variants --------------------------------------------------------------------------------

struct Sample {
  double shown_ms = 0;  // the window is viewable
  double first_paint_ms = 0;
  Figures figures;
};

struct Variant {
  const char* title;
  std::vector<std::string> command;
  std::map<std::string, std::string> env;
};

bool run_variant(const Variant& variant, const fs::path& run_dir, ScreenWatch& screen,
                 Sample& sample) {
  std::map<std::string, std::string> env = variant.env;
  for (const auto& [name, folder] : {std::pair{"XDG_DATA_HOME", "data"},
                                     {"XDG_CONFIG_HOME", "config"},
                                     {"XDG_CACHE_HOME", "cache"}}) {
    fs::create_directories(run_dir / folder);
    env[name] = (run_dir / folder).string();
  }
  const auto start = Clock::now();
  const pid_t pid = launch(variant.command, env);
  if (pid == 0) return false;
  Window window = 0;
  bool painted = false;
  while (!painted && ms_since(start) < kGiveUpMs) {
    const double looked_at = ms_since(start);
    if (!window && (window = screen.window_of(pid))) sample.shown_ms = looked_at;
    if (window && screen.has_content(window)) {
      painted = true;
      sample.first_paint_ms = looked_at;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  if (painted) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    sample.figures = figures_of_tree(pid);
  }
  end_tree(pid);
  std::error_code ignored;
  fs::remove_all(run_dir, ignored);
  return painted;
}

// The program in a folder of its own, with the stub engine as the engine beside it.
bool place_program(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder / "binaries", error);
  fs::copy_file(ORVIA_PROGRAM, folder / "orvia", fs::copy_options::overwrite_existing, error);
  if (error) return false;
  fs::copy_file(ORVIA_STUB_ENGINE, folder / "binaries" / kEngineName,
                fs::copy_options::overwrite_existing, error);
  if (error) return false;
  fs::permissions(folder / "binaries" / kEngineName, fs::perms::owner_all, fs::perm_options::add,
                  error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == kBareWindowFlag)
    return run_bare_window(argc, argv, std::string(argv[2]) != "never");

  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  ScreenWatch screen;
  if (!screen.open()) {
    std::fprintf(stderr, "no display: run inside scripts/desktop-session\n");
    return 1;
  }
  char work_template[] = "/tmp/orvia-startup-bench.XXXXXX";
  if (!mkdtemp(work_template)) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path work = work_template;
  if (!place_program(work / "program")) {
    std::fprintf(stderr, "cannot place the program %s with the stub engine %s in %s\n",
                 ORVIA_PROGRAM, ORVIA_STUB_ENGINE, work.c_str());
    return 1;
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::vector<Variant> variants = {
      {"bare window, compositing on", {self, kBareWindowFlag, "toolkit"}, {}},
      {"bare window, acceleration never", {self, kBareWindowFlag, "never"}, {}},
      // Held back far beyond the measurement: the window stays on the program's own page.
      {"program (own page)",
       {(work / "program" / "orvia").string()},
       {{"STUB_START_DELAY_MS", "600000"}}},
  };
  constexpr std::size_t kBareOn = 0, kBareNever = 1, kProgram = 2;

  const bool gpu = orvia::platform::has_render_device("/dev/dri");
  std::printf(
      "start-up to first paint, the program beside a bare web view with the same web build; "
      "%d rounds\nGPU render device in /dev/dri: %s\n",
      rounds,
      gpu ? "yes (the program asks the GL renderer after its first page)"
          : "none (the program draws without compositing; no GL renderer check)");
  std::fflush(stdout);

  std::vector<std::vector<Sample>> samples(variants.size());
  int run = 0;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t step = 0; step < variants.size(); ++step) {
      const std::size_t index = (step + static_cast<std::size_t>(round)) % variants.size();
      Sample sample;
      if (!run_variant(variants[index], work / ("run-" + std::to_string(run++)), screen, sample)) {
        std::fprintf(stderr, "round %d: %s never painted\n", round + 1, variants[index].title);
        std::error_code ignored;
        fs::remove_all(work, ignored);
        return 1;
      }
      samples[index].push_back(sample);
    }
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);

  const auto column = [&](std::size_t index, auto read) {
    std::vector<double> values;
    for (const Sample& s : samples[index]) values.push_back(read(s));
    return spread_of(values);
  };
  const auto shown = [](const Sample& s) { return s.shown_ms; };
  const auto paint = [](const Sample& s) { return s.first_paint_ms; };
  const auto cpu = [](const Sample& s) { return s.figures.cpu_ms; };
  const auto rss = [](const Sample& s) { return s.figures.rss_mib; };

  std::printf("\n%-34s %22s %22s %9s %9s\n", "", "window shown ms", "first paint ms", "CPU ms",
              "RSS MiB");
  std::printf("%-34s %22s %22s %9s %9s\n", "", "min / median / max", "min / median / max", "median",
              "median");
  for (std::size_t index = 0; index < variants.size(); ++index) {
    const Spread s = column(index, shown), p = column(index, paint);
    std::printf("%-34s %6.0f / %5.0f / %5.0f %6.0f / %5.0f / %5.0f %9.0f %9.1f\n",
                variants[index].title, s.min, s.median, s.max, p.min, p.median, p.max,
                column(index, cpu).median, column(index, rss).median);
  }

  // Round by round: the same round's samples of two variants.
  const auto ratios = [&](std::size_t a, std::size_t b, auto read) {
    std::vector<double> values;
    for (int round = 0; round < rounds; ++round)
      values.push_back(read(samples[a][round]) / read(samples[b][round]));
    return spread_of(values);
  };
  std::printf("\n%-46s %22s %9s %9s\n", "ratios, round by round", "first paint", "CPU", "RSS");
  std::printf("%-46s %22s %9s %9s\n", "", "min / median / max", "median", "median");
  const std::pair<std::size_t, std::size_t> pairs[] = {
      {kProgram, kBareOn}, {kProgram, kBareNever}, {kBareNever, kBareOn}};
  const char* names[] = {"program / bare window, compositing on",
                         "program / bare window, acceleration never",
                         "bare, acceleration never / compositing on"};
  for (std::size_t i = 0; i < std::size(pairs); ++i) {
    const auto [a, b] = pairs[i];
    const Spread p = ratios(a, b, paint);
    std::printf("%-46s %5.2fx / %4.2fx / %4.2fx %8.2fx %8.2fx\n", names[i], p.min, p.median, p.max,
                ratios(a, b, cpu).median, ratios(a, b, rss).median);
  }
  return 0;
}
