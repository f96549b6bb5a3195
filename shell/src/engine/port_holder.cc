/*
 * Finds the processes behind the listeners on a port by joining two views of /proc: the net/tcp
 * and net/tcp6 tables give each listener's inode and uid, and the fd folders of the processes hold
 * links that carry the same inodes. The queries share that join and differ in what they keep of
 * it: the first holder, a holder for each listener, a descriptor to duplicate, or a yes or no
 * about one process tree. The reads are separate and nothing is locked, so processes and sockets
 * may come and go in between; what cannot be read counts as absent.
 */
#include "engine/port_holder.h"

#include <pwd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <functional>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/ascii.h"
#include "engine/held_listener.h"

namespace orvia {
namespace {

// The state column is hexadecimal, and 0A is TCP_LISTEN. Established connections on the same port
// have another state and are passed over.
constexpr std::string_view kListenState = "0A";

// The local addresses, as /proc/net/tcp and tcp6 write them, of the listeners that take a
// connection to 127.0.0.1: 127.0.0.1 and 0.0.0.0 themselves, and :: and ::ffff:127.0.0.1
// (IPv6 sockets that also serve IPv4). A listener on ::1 or any other address does not.
constexpr std::string_view kLoopbackListeners[] = {
    "0100007f",
    "00000000",
    "00000000000000000000000000000000",
    "0000000000000000ffff00000100007f",
};

bool reaches_loopback(std::string_view address) {
  const std::string lower = ascii_lower(address);
  return std::find(std::begin(kLoopbackListeners), std::end(kLoopbackListeners), lower) !=
         std::end(kLoopbackListeners);
}

// Reads to the end of the stream and does not ask for a size, since /proc files report a size of
// zero. Nothing is returned only when the file cannot be opened; an empty file gives an empty
// string.
std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class T>
std::optional<T> parse_number(std::string_view text, int base) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be the number: "12ab" in base 10 stops at the "a" and gives nothing. A
  // value too large for T is an error and is not cut down: in base 16 "1F90" is 8080, but "1F900"
  // does not fit 16 bits.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Calls `found` for each entry of `folder` until it answers true. A folder that cannot be
// read, or that vanishes while it is read (a process ending), just ends the walk: the
// throwing increment would end the program from the supervisor's thread.
template <class Found>
bool for_each_entry(const std::filesystem::path& folder, Found found) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (found(it->path())) return true;
  }
  // False stands both for a walk that reached its end and for one cut short by an error.
  return false;
}

}  // namespace

std::vector<ListeningSocket> listening_sockets(std::string_view table, std::uint16_t port) {
  std::vector<ListeningSocket> sockets;
  std::istringstream lines{std::string(table)};
  std::string line;
  std::getline(lines, line);  // column titles
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string word; fields >> word;) f.push_back(word);
    // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...
    if (f.size() < 10 || f[3] != kListenState) continue;
    // "0100007F:1F90" splits into the address and the port, 8080. Unlike the address, the port is
    // printed in its normal digit order.
    const auto colon = f[1].rfind(':');
    if (colon == std::string::npos) continue;
    const std::string_view local(f[1]);
    const auto local_port = parse_number<std::uint16_t>(local.substr(colon + 1), 16);
    const auto uid = parse_number<std::uint32_t>(f[7], 10);
    const auto inode = parse_number<std::uint64_t>(f[9], 10);
    // A port that did not parse is an empty optional and so equals no `port`. No open descriptor
    // links to inode 0, so such a row could not be matched to a holder.
    if (local_port == port && reaches_loopback(local.substr(0, colon)) && uid && inode &&
        *inode != 0)
      sockets.push_back({*inode, *uid});
  }
  return sockets;
}

namespace {

// Must be exactly the text that a link in /proc/<pid>/fd reads as, since held_links compares whole
// strings: inode 4242 becomes "socket:[4242]".
std::string socket_link(std::uint64_t inode) { return "socket:[" + std::to_string(inode) + "]"; }

std::vector<ListeningSocket> all_listening_sockets(const std::filesystem::path& proc_root,
                                                   std::uint16_t port) {
  std::vector<ListeningSocket> sockets;
  for (const char* table : {"net/tcp", "net/tcp6"}) {
    const auto text = read_file(proc_root / table);
    // A missing table, such as tcp6 on a system without IPv6, is skipped and the other one still
    // counts.
    if (!text) continue;
    for (const auto& socket : listening_sockets(*text, port)) sockets.push_back(socket);
  }
  return sockets;
}

// The "socket:[inode]" links of every listener on `port`.
std::vector<std::string> listener_links(const std::filesystem::path& proc_root,
                                        std::uint16_t port) {
  std::vector<std::string> links;
  for (const auto& socket : all_listening_sockets(proc_root, port))
    links.push_back(socket_link(socket.inode));
  return links;
}

std::vector<std::uint32_t> process_ids(const std::filesystem::path& proc_root,
                                       std::optional<std::uint32_t> ignored = std::nullopt) {
  std::vector<std::uint32_t> pids;
  for_each_entry(proc_root, [&](const std::filesystem::path& entry) {
    // Entries that are not processes, such as "self" or "net", do not parse as a number and drop
    // out here.
    const auto pid = parse_number<std::uint32_t>(entry.filename().string(), 10);
    // An empty `ignored` differs from every pid, so nothing is left out then.
    if (pid && pid != ignored) pids.push_back(*pid);
    return false;
  });
  // A directory is listed in no promised order; callers rely on this sort to meet the lowest pid
  // first.
  std::sort(pids.begin(), pids.end());
  return pids;
}

// Calls `held` with each of `links` that the process holds and the descriptor's number. Processes
// of other users and processes that end meanwhile simply yield no links.
template <class Held>
void held_links(const std::filesystem::path& proc_root, std::uint32_t pid,
                const std::vector<std::string>& links, Held held) {
  for_each_entry(proc_root / std::to_string(pid) / "fd", [&](const auto& fd) {
    std::error_code link_ec;
    const auto target = std::filesystem::read_symlink(fd, link_ec);
    // The descriptor may have been closed since the folder was listed; only this entry is skipped.
    if (link_ec) return false;
    const auto found = std::find(links.begin(), links.end(), target.string());
    const auto number = parse_number<int>(fd.filename().string(), 10);
    if (found != links.end() && number) held(*found, *number);
    // The walk goes on after a match, since a process may hold several of the sockets, or one
    // socket under two numbers. `held` must therefore bear being called again with the same link.
    return false;
  });
}

// True when `pid` is `ancestor` or one of its descendants. Bounded: a loop in what /proc says
// must not hang the supervisor.
bool descends_from(const std::filesystem::path& proc_root, std::uint32_t pid,
                   std::uint32_t ancestor) {
  // With 300 a child of 200 and 200 a child of 100, the third pass finds ancestor 100. The climb
  // follows the parents of the moment, so a process that was given a new parent when its old one
  // ended is judged by the new one.
  for (int depth = 0; depth < 64 && pid > 1; ++depth) {
    if (pid == ancestor) return true;
    const auto parent = parent_pid(proc_root, pid);
    if (!parent) return false;
    pid = *parent;
  }
  // Reached at pid 0 or 1, or after 64 steps. Without this comparison an `ancestor` of 1 would not
  // be recognised.
  return pid == ancestor;
}

}  // namespace

std::optional<std::uint32_t> find_port_holder(const std::filesystem::path& proc_root,
                                              std::uint16_t port,
                                              std::optional<std::uint32_t> ignored) {
  const auto links = listener_links(proc_root, port);
  if (links.empty()) return std::nullopt;
  for (auto pid : process_ids(proc_root, ignored)) {
    bool holds = false;
    held_links(proc_root, pid, links, [&](const std::string&, int) { holds = true; });
    if (holds) return pid;
  }
  // A listener whose holder cannot be seen ends here with the same answer as a port without a
  // listener; port_listeners tells the two apart.
  return std::nullopt;
}

std::vector<PortListener> port_listeners(const std::filesystem::path& proc_root, std::uint16_t port,
                                         std::optional<std::uint32_t> ignored) {
  const auto sockets = all_listening_sockets(proc_root, port);
  std::vector<PortListener> listeners;
  std::vector<std::string> links;
  for (const auto& socket : sockets) {
    // Entered before any holder is known, so a listener without a visible holder is still
    // reported. `links` grows in step, and the lookup below needs links[i] to belong to
    // listeners[i].
    listeners.push_back({socket.uid, std::nullopt, std::nullopt, socket.inode});
    links.push_back(socket_link(socket.inode));
  }
  if (links.empty()) return listeners;
  for (auto pid : process_ids(proc_root, ignored)) {
    held_links(proc_root, pid, links, [&](const std::string& link, int) {
      auto& listener = listeners[static_cast<std::size_t>(
          std::find(links.begin(), links.end(), link) - links.begin())];
      if (listener.pid) return;  // the lowest pid holding it stands for the rest
      listener.pid = pid;
      // May stay empty although `pid` is set: the process can have ended, or its user ids differ.
      listener.process_uid = process_owner(proc_root, pid);
    });
  }
  return listeners;
}

std::optional<std::uint32_t> process_owner(const std::filesystem::path& proc_root,
                                           std::uint32_t pid) {
  const auto status = read_file(proc_root / std::to_string(pid) / "status");
  if (!status) return std::nullopt;
  std::istringstream lines(*status);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("Uid:")) continue;
    std::istringstream fields(line.substr(4));
    std::vector<std::string> uids;
    for (std::string word; fields >> word;) uids.push_back(word);
    // Looks for two neighbours that differ: "1000 1000 1000 1000" has none and gives 1000, while
    // "1000 0 0 0" gives nothing, because no single user can be named for that process.
    if (uids.size() != 4 ||
        std::adjacent_find(uids.begin(), uids.end(), std::not_equal_to<>()) != uids.end())
      return std::nullopt;
    return parse_number<std::uint32_t>(uids[0], 10);
  }
  return std::nullopt;
}

std::optional<std::uint32_t> parent_pid(const std::filesystem::path& proc_root, std::uint32_t pid) {
  const auto stat = read_file(proc_root / std::to_string(pid) / "stat");
  // "pid (comm) state ppid ...": the name may hold spaces and parentheses itself.
  const auto close = stat ? stat->rfind(')') : std::string::npos;
  // An unreadable file and a text without a parenthesis both arrive here as npos.
  if (close == std::string::npos) return std::nullopt;
  // For "12 (a) b) S 7" the text after the last parenthesis is " S 7", so the state is S and the
  // parent is 7.
  std::istringstream fields(stat->substr(close + 1));
  std::string state, ppid;
  if (!(fields >> state >> ppid)) return std::nullopt;
  return parse_number<std::uint32_t>(ppid, 10);
}

std::vector<ListenerDescriptor> listener_descriptors(const std::filesystem::path& proc_root,
                                                     std::uint16_t port, std::uint32_t ancestor) {
  const auto sockets = all_listening_sockets(proc_root, port);
  std::vector<std::string> links;
  links.reserve(sockets.size());
  for (const auto& socket : sockets) links.push_back(socket_link(socket.inode));
  // One slot for each socket, at the same index as in `sockets` and `links`. Slots still empty at
  // the end are dropped, so the result keeps the order of the tables.
  std::vector<std::optional<ListenerDescriptor>> found(links.size());
  if (links.empty()) return {};
  // No pid is ignored here; descent from `ancestor` alone decides which processes count.
  for (auto pid : process_ids(proc_root)) {
    if (!descends_from(proc_root, pid, ancestor)) continue;
    held_links(proc_root, pid, links, [&](const std::string& link, int fd) {
      const auto index =
          static_cast<std::size_t>(std::find(links.begin(), links.end(), link) - links.begin());
      auto& descriptor = found[index];
      // Pids come in ascending order, so a filled slot gives way only to a lower number in the
      // same process: descriptors 9 and then 5 of pid 200 leave 5, and pid 300 changes nothing.
      if (!descriptor || (descriptor->pid == pid && fd < descriptor->fd))
        descriptor = ListenerDescriptor{pid, fd, sockets[index].inode};
    });
  }
  std::vector<ListenerDescriptor> descriptors;
  for (const auto& descriptor : found)
    if (descriptor) descriptors.push_back(*descriptor);
  return descriptors;
}

bool port_held_only_by(const std::filesystem::path& proc_root, std::uint16_t port,
                       std::uint32_t ancestor, std::optional<std::uint32_t> ignored) {
  const auto links = listener_links(proc_root, port);
  // all_of is true for an empty list, so without this check a port with no listener would count as
  // held by `ancestor`.
  if (links.empty()) return false;
  std::vector<std::string> ours;
  bool foreign = false;
  for (auto pid : process_ids(proc_root, ignored)) {
    held_links(proc_root, pid, links, [&](const std::string& link, int) {
      if (descends_from(proc_root, pid, ancestor))
        ours.push_back(link);
      else
        foreign = true;
    });
    // One holder outside the tree settles it, even when `ancestor` holds the same socket too, as
    // happens with an inherited descriptor.
    if (foreign) return false;
  }
  // Every listener must be accounted for: one without a visible holder is someone else's.
  return std::all_of(links.begin(), links.end(), [&](const std::string& link) {
    return std::find(ours.begin(), ours.end(), link) != ours.end();
  });
}

std::optional<std::string> process_image_name(const std::filesystem::path& proc_root,
                                              std::uint32_t pid) {
  auto text = read_file(proc_root / std::to_string(pid) / "comm");
  if (!text) return std::nullopt;
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  return text;
}

std::optional<std::string> ProcPortHolders::user_name(std::uint32_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // An unknown uid is no error: getpwuid_r returns 0 and leaves `found` null, so both are checked.
  // An entry too large for the buffer returns an error and also ends as no name.
  if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      !found || !found->pw_name)
    return std::nullopt;
  // pw_name points into `buffer`, so the name is copied out before the buffer goes.
  return std::string(found->pw_name);
}

// `pid` must be the number of one process: kill takes 0 as the caller's whole process group and
// negative values as other groups.
void ProcPortHolders::force_kill(std::uint32_t pid) { ::kill(static_cast<pid_t>(pid), SIGKILL); }

TakenListener ProcPortHolders::take_listener(const ListenerDescriptor& descriptor) {
  // The namespace is spelled out because the bare name would find this member and call it again
  // without end.
  return orvia::take_listener(descriptor);
}

}  // namespace orvia
