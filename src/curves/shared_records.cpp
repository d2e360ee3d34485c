/*
 * Holds the single definition behind each extern record in the header.
 */
#include "curves/shared_records.h"

namespace curvex {
extern "C" {
SftHiinfo SFT_HIINFO;
SftHiheat SFT_HIHEAT;
SftHiinfi SFT_HIINFI;
SftHiphse SFT_HIPHSE;
SftHiprop SFT_HIPROP;
}
}  // namespace curvex
