#include "app/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "atlas/zone_file.h"
#include "pc/disk.h"
#include "pc/fd_out.h"
#include "qibla/world_map.h"
#include "settings/defaults_file.h"

namespace vd {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAtlasName = "DATA.VLD";
// The installed files are small; anything larger is not one of them.
constexpr std::size_t kLargestSeedFile = 4 << 20;

// name in folder, the way the library's `/` joins them: a slash between unless folder ends in
// one.
fs::path InFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.back() != '/') path += '/';
  return fs::path(path.append(name));
}

// The folder above an absolute, plain folder; "/" above "/" and its own folders.
std::string_view FolderAbove(std::string_view folder) {
  const std::size_t slash = folder.rfind('/');
  return slash == 0 || slash == std::string_view::npos ? std::string_view("/")
                                                       : folder.substr(0, slash);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Anything of that name in any letter case counts: a folder holding a DATA.VLD that is not a
// file is still the user's, and the loaders say what is wrong with it; nothing is written over
// it either.
bool HasFile(const fs::path& folder, std::string_view name) {
  struct stat st {};
  if (::lstat((folder / std::string(name)).c_str(), &st) == 0) return true;
  const fs::path path = pc::Disk(folder).Resolve(name);
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool HasAtlas(const fs::path& folder) {
  return !folder.empty() && HasFile(folder, kAtlasName);
}

// The installed data is copied from regular files only.
bool HasInstalled(const fs::path& folder, std::string_view name) {
  const fs::path path = pc::Disk(folder).Resolve(name);
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Fault(const std::string& what, const fs::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

// The folder and any missing folders above it, private to the user as a data folder should be.
std::string MakeFolder(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return Fault("cannot make the data folder", folder, ENOTDIR);
  }
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (std::string fault = MakeFolder(folder.parent_path()); !fault.empty()) return fault;
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return Fault("cannot make the data folder", folder, errno);
  return {};
}

// A file of the folder, whole and in one step: written to a temporary file beside it, flushed,
// then linked in under its name, which fails rather than replace a file that appeared meanwhile.
std::string PutNew(const fs::path& folder, std::string_view name, const std::string& bytes) {
  // Named as the disk layer names its temporary files, so that one left by a run that was
  // killed is cleared by the next save of that name.
  const fs::path target = folder / std::string(name);
  const fs::path temp =
      folder / ("." + std::string(name) + "." + std::to_string(::getpid()) + "-0.tmp");
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Fault("cannot write in", folder, errno);
  bool ok = pc::WriteAll(fd, bytes) == 0 && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::link(temp.c_str(), target.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links: the file goes in by a rename, after one more look.
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 && ::rename(temp.c_str(), target.c_str()) != 0) {
      ok = false;
      error = errno;
    }
  }
  ::unlink(temp.c_str());
  if (!ok) return Fault("cannot write", target, error);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

// One installed file into the folder.
std::string CopyIn(const fs::path& from, const fs::path& folder, std::string_view name) {
  const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fault("cannot read", from, EIO);
  std::string bytes;
  char block[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return Fault("cannot read", from, EIO);
    }
    if (n == 0) break;
    bytes.append(block, static_cast<std::size_t>(n));
    if (bytes.size() > kLargestSeedFile) {
      ::close(fd);
      return Fault("cannot read", from, EFBIG);
    }
  }
  ::close(fd);
  return PutNew(folder, name, bytes);
}

// What SeedDataFolder would copy.
std::vector<std::string_view> Missing(const fs::path& folder, const fs::path& installed) {
  std::vector<std::string_view> names;
  if (installed.empty()) return names;
  if (!HasFile(folder, kAtlasName) && HasInstalled(installed, kAtlasName)) {
    names.push_back(kAtlasName);
    if (!HasFile(folder, kZoneFileName) && HasInstalled(installed, kZoneFileName))
      names.push_back(kZoneFileName);
  }
  if (!HasFile(folder, kWorldMapFile) && HasInstalled(installed, kWorldMapFile))
    names.push_back(kWorldMapFile);
  return names;
}

}  // namespace

fs::path RunningBinary() {
  std::error_code ec;
#if defined(__APPLE__)
  char buffer[4096];
  std::uint32_t size = sizeof buffer;
  if (_NSGetExecutablePath(buffer, &size) == 0) return fs::canonical(buffer, ec);
  return {};
#else
  // Read as the system call gives it (the kernel's own, absolute path of the file), without the
  // library's look at the link first.
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return {};
  return fs::path(std::string(buffer, static_cast<std::size_t>(n)));
#endif
}

DataFolderPlaces UserDataPlaces(const fs::path& current, std::string_view valdruneHome,
                                std::string_view xdgDataHome, std::string_view home) {
  DataFolderPlaces places;
  places.Current = current;
  if (!valdruneHome.empty()) {
    std::error_code ec;
    places.ValdruneHome = valdruneHome.front() == '/' ? fs::path(valdruneHome)
                                                      : fs::absolute(fs::path(valdruneHome), ec);
    if (ec) places.ValdruneHome = fs::path(valdruneHome);
  }
  // The XDG base directory rules ignore a relative XDG_DATA_HOME.
  if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
    places.UserData = InFolder(xdgDataHome, "valdrune");
  else if (!home.empty())
    places.UserData = InFolder(home, ".local/share/valdrune");
  return places;
}

DataFolderPlaces DataFolderPlacesOf(const fs::path& current) {
  DataFolderPlaces places = UserDataPlaces(current, Environment("VALDRUNE_HOME"),
                                           Environment("XDG_DATA_HOME"), Environment("HOME"));
  const fs::path binary = RunningBinary();
  if (!binary.empty()) {
    const fs::path folder = binary.parent_path();
    // The system's path of the binary is absolute and plain (no "." or ".." in it), so the
    // folder above its own is found by its name's last slash.
    const std::string_view above = FolderAbove(folder.native());
    places.Installed.push_back(InFolder(above, "share/valdrune"));
#if defined(VALDRUNE_BUILD_TREE) && defined(VALDRUNE_SOURCE_DATA)
    // A binary that has not been installed runs from the build tree it was made in and takes
    // the data of its checkout; once installed, the checkout is never looked at.
    std::error_code ec;
    if (fs::equivalent(folder, VALDRUNE_BUILD_TREE, ec) && !ec)
      places.Installed.emplace_back(VALDRUNE_SOURCE_DATA);
#endif
  }
  return places;
}

DataFolder ChooseDataFolder(const DataFolderPlaces& places, DataUse use) {
  DataFolder chosen;
  chosen.Looked.push_back(places.Current);
  if (HasAtlas(places.Current)) {
    chosen.Folder = places.Current;
    chosen.AtlasFound = true;
    return chosen;
  }
  const fs::path user = !places.ValdruneHome.empty() ? places.ValdruneHome : places.UserData;
  if (user.empty()) {
    // Nowhere of the user's own: the current folder, the DOS way.
    chosen.Folder = places.Current;
    return chosen;
  }
  chosen.Looked.push_back(user);
  chosen.Folder = user;
  fs::path installed;
  for (const fs::path& candidate : places.Installed) {
    chosen.Looked.push_back(candidate);
    if (HasInstalled(candidate, kAtlasName)) {
      installed = candidate;
      break;
    }
  }
  const bool seed = !Missing(user, installed).empty();
  if (seed || use == DataUse::kReadWrite) {
    chosen.Problem = MakeFolder(user);
    if (chosen.Problem.empty() && seed) chosen.Problem = SeedDataFolder(user, installed);
  }
  chosen.AtlasFound = HasAtlas(user);
  if (!chosen.AtlasFound && use == DataUse::kReadOnly && !installed.empty()) {
    chosen.Folder = installed;
    chosen.AtlasFound = true;
  }
  return chosen;
}

std::optional<fs::path> ProgramDataFolder(const fs::path& current, pc::TextOut& err) {
  const DataFolder chosen = ChooseDataFolder(DataFolderPlacesOf(current), DataUse::kReadWrite);
  if (!chosen.Problem.empty()) {
    err << "valdrune: " << chosen.Problem << "\n";
    return std::nullopt;
  }
  return chosen.Folder;
}

std::string SeedDataFolder(const fs::path& folder, const fs::path& installed) {
  // A folder given its atlas here is new: it also gets the defaults a first start would create,
  // so the program opens at its menu instead of the screens that say so. A folder that already
  // holds an atlas is the user's own, and its first start still creates them on the screen.
  // The defaults go in first: a run killed before the atlas is in seeds the folder again.
  const std::vector<std::string_view> names = Missing(folder, installed);
  if (!names.empty() && names.front() == kAtlasName && !HasFile(folder, kDefaultsFileName)) {
    const DefaultsImage image = EncodeDefaults(BuiltInDefaults());
    const std::string bytes(reinterpret_cast<const char*>(image.data()), image.size());
    if (std::string fault = PutNew(folder, kDefaultsFileName, bytes); !fault.empty()) return fault;
  }
  for (const std::string_view name : names) {
    if (std::string fault = CopyIn(pc::Disk(installed).Resolve(name), folder, name); !fault.empty())
      return fault;
  }
  return {};
}

}  // namespace vd
