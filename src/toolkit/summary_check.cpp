#include "toolkit/summary_check.h"

#include "toolkit/summary_bytes.h"
#include "toolkit/summary_index.h"
#include "toolkit/summary_reader.h"

namespace curvex::toolkit {

SummaryCheck CheckSummary(std::string_view bytes) {
  SummaryBytes copy(bytes);
  SummaryIndex index;
  return ReadSummary(copy, index);
}

}  // namespace curvex::toolkit
