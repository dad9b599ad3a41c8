/*
 * Reads whole files under a size bound, and replaces files so that a crash leaves the old or the
 * new content. The writer fills a temporary file beside the target, syncs and closes it,
 * optionally links the old file as a backup, renames over the target, then syncs the folder.
 * System faults leave as IoError with their errno, which is saved before any cleanup call that
 * could change it.
 */
#include "platform/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace plat {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void Throw(const std::string& action, const fs::path& path, int err) {
  throw IoError(action + " " + path.string() + ": " + std::strerror(err), err);
}

// Closes its descriptor when the scope ends, exceptions included; a negative value means it holds
// none.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { int f = fd_; fd_ = -1; return f; }

 private:
  int fd_;
};

void WriteAll(int fd, const uint8_t* data, size_t size, const fs::path& path) {
  // write may take fewer bytes than asked: with 10 left and 4 taken, the next pass offers the
  // remaining 6.
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Throw("write", path, errno);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

[[noreturn]] void ThrowTooLarge(const std::string& what, size_t maxBytes) {
  throw IoError("read " + what + ": larger than " + std::to_string(maxBytes) + " bytes", EFBIG);
}

}  // namespace

Bytes ReadFile(const fs::path& path, size_t maxBytes) {
  // Non-blocking: opening a FIFO would otherwise wait for a writer for ever. Only regular
  // files are read.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) Throw("open", path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) Throw("stat", path, errno);
  if (S_ISDIR(st.st_mode)) Throw("read", path, EISDIR);
  if (!S_ISREG(st.st_mode)) throw IoError("read " + path.string() + ": not a regular file", EINVAL);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  // The file is known to be regular by now, so the flag that guarded the open is dropped before
  // reading.
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) Throw("fcntl", path, errno);
  // The stated size is checked first; a file growing while it is read is bounded as it is read.
  if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > maxBytes) ThrowTooLarge(path.string(), maxBytes);
  Bytes out;
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Throw("read", path, errno);
    }
    if (n == 0) break;
    // out never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 100000, a first
    // chunk of 65536 leaves 34464, and a second of 40000 is refused before it is stored.
    if (static_cast<size_t>(n) > maxBytes - out.size()) ThrowTooLarge(path.string(), maxBytes);
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

Bytes ReadStream(std::istream& in, size_t maxBytes, const std::string& what) {
  Bytes out;
  char buf[65536];
  while (in) {
    in.read(buf, sizeof buf);
    // The last read usually comes up short and sets the fail state, yet gcount still tells how
    // many bytes arrived; they are kept before the loop test ends it.
    auto n = static_cast<size_t>(in.gcount());
    if (n > maxBytes - out.size()) ThrowTooLarge(what, maxBytes);
    out.insert(out.end(), buf, buf + n);
  }
  if (in.bad()) throw IoError("read " + what + ": stream failed", EIO);
  return out;
}

std::optional<Bytes> ReadFileIfExists(const fs::path& path, size_t maxBytes) {
  try {
    return ReadFile(path, maxBytes);
  } catch (const IoError& e) {
    if (e.Errno() == ENOENT) return std::nullopt;
    throw;
  }
}

void WriteFileAtomic(const fs::path& path, std::span<const uint8_t> data, bool keepPrevious) {
  WriteFileAtomic(path, data, keepPrevious, WriteFault{});
}

void WriteFileAtomic(const fs::path& path, std::span<const uint8_t> data, bool keepPrevious, const WriteFault& fault) {
  // A step refused by the fault seam sets errno as the system call would have.
  auto refused = [&](WriteStep step) {
    // An empty fault lets all steps through. Callers test this before the system call, so a
    // refused step is skipped, except for close.
    const int err = fault ? fault(step) : 0;
    if (err != 0) errno = err;
    return err != 0;
  };
  fs::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  static thread_local std::mt19937 rng(std::random_device{}());
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(rng() % 1000000);
  {
    Fd fd(refused(WriteStep::Create) ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) Throw("create", tmp, errno);
    try {
      if (refused(WriteStep::Write)) Throw("write", tmp, errno);
      WriteAll(fd.get(), data.data(), data.size(), tmp);
      // Data must reach storage before the rename, or a power cut could leave the target's name on
      // incomplete content.
      if (refused(WriteStep::Fsync) || ::fsync(fd.get()) != 0) Throw("fsync", tmp, errno);
    } catch (...) {
      ::unlink(tmp.c_str());
      throw;
    }
    // The real close runs even when refused, so the descriptor is not leaked; the injected errno
    // is saved first because close may overwrite it.
    const bool closeRefused = refused(WriteStep::Close);
    const int closeErr = errno;
    if (::close(fd.release()) != 0 || closeRefused) {
      int err = closeRefused ? closeErr : errno;
      ::unlink(tmp.c_str());
      Throw("close", tmp, err);
    }
  }
  if (keepPrevious && ::access(path.c_str(), F_OK) == 0) {
    // A previous file that cannot be kept stops the write: replacing it would lose it.
    fs::path bak = path;
    bak += ".bak";
    const std::string bakNew = bak.string() + ".new";
    auto fail = [&](const char* action, const std::string& what) {
      int err = errno;
      ::unlink(tmp.c_str());
      Throw(action, what, err);
    };
    // link refuses an existing name, so a leftover must go first. Linking under .new and then
    // renaming keeps the older .bak until its replacement is ready, and the target stays in place
    // throughout.
    if (::unlink(bakNew.c_str()) != 0 && errno != ENOENT) fail("remove", bakNew);  // left by a crash
    if (refused(WriteStep::KeepPrevious) || ::link(path.c_str(), bakNew.c_str()) != 0) fail("keep previous as", bakNew);
    if (::rename(bakNew.c_str(), bak.c_str()) != 0) {
      int err = errno;
      ::unlink(bakNew.c_str());
      errno = err;
      fail("keep previous as", bak.string());
    }
  }
  if (refused(WriteStep::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    Throw("rename", path, err);
  }
  // The rename is only durable once the folder is; a folder that cannot be synced is reported
  // (the new content is in place, the caller cannot count on it surviving a power cut).
  Fd dfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dfd.get() < 0) Throw("open folder", dir, errno);
  // EINVAL is let pass: some file systems cannot sync a folder.
  if (refused(WriteStep::FsyncFolder) || (::fsync(dfd.get()) != 0 && errno != EINVAL)) Throw("fsync folder", dir, errno);
}

void WriteFileAtomic(const fs::path& path, const std::string& text, bool keepPrevious) {
  WriteFileAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                  keepPrevious);
}

void LinkNew(const fs::path& from, const fs::path& to) {
  // Both names then share one file; a later WriteFileAtomic on either replaces only that name.
  if (::link(from.c_str(), to.c_str()) != 0) Throw("link " + from.string() + " as", to, errno);
}

void CreateDirectories(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) Throw("mkdir", path, ec.value());
  if (!fs::is_directory(path, ec)) Throw("mkdir", path, ENOTDIR);
}

}  // namespace plat
