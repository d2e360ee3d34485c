// Files open on numbered channels (TKOPEN, TKCLOS): the driver opens the
// summary file on its channel at start-up, and TKINIT reads it from there.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace curvex::toolkit {

struct OpenChannel {
  platform::FileHandle handle = platform::kNoFile;
  std::string path;       // as the caller named it, for messages
  std::string full_path;  // as the file system reports it
};

// The file open on a channel; nullptr when none is.
const OpenChannel* FindChannel(std::int64_t channel);

}  // namespace curvex::toolkit
