/*
 * Keeps the table of files open for reading, keyed by channel number. TKOPEN fills an entry,
 * FindChannel lends it out and TKCLOS closes the handle and drops it.
 */
#include "toolkit/channels.h"

#include <map>

#include "platform/files.h"
#include "toolkit/parallel.h"
#include "toolkit/toolkit.h"

namespace curvex {
namespace {

std::map<std::int64_t, toolkit::OpenChannel>& Channels() {
  static std::map<std::int64_t, toolkit::OpenChannel> channels;
  return channels;
}

}  // namespace

namespace toolkit {

// The pointer stays good while other channels open and close, as map entries do not move, but ends
// with TKCLOS or a new TKOPEN on this channel.
const OpenChannel* FindChannel(std::int64_t channel) {
  auto it = Channels().find(channel);
  return it == Channels().end() ? nullptr : &it->second;
}

}  // namespace toolkit

int TKOPEN(std::int64_t channel, const std::string& path, std::string& full_path) {
  // Comes first, so the channel's old file is closed even when the new one fails to open.
  TKCLOS(channel);
  platform::FileHandle handle = platform::kNoFile;
  if (int err = platform::OpenForReading(path, handle)) return err;
  toolkit::OpenChannel open;
  open.handle = handle;
  open.path = path;
  open.full_path = platform::FullPath(path);
  if (open.full_path.empty()) open.full_path = path;
  full_path = open.full_path;
  Channels()[channel] = std::move(open);
  // The check's threads start while the caller goes on to TKINIT.
  toolkit::StartThreads(toolkit::CheckThreads());
  return 0;
}

void TKCLOS(std::int64_t channel) {
  auto it = Channels().find(channel);
  if (it == Channels().end()) return;
  platform::CloseFile(it->second.handle);
  Channels().erase(it);
}

}  // namespace curvex
