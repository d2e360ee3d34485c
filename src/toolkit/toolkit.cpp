// The TK* routines over a JSON summary file. TKINIT checks the whole file once
// and keeps an index of it; a curve's arrays are read again from the file when
// they are asked for, checked against what was checked, and converted into the
// current unit set. Nothing is delivered from a file that changed since.
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>

#include "platform/files.h"
#include "toolkit/channels.h"
#include "toolkit/parallel.h"
#include "toolkit/property_table.h"
#include "toolkit/summary_index.h"
#include "toolkit/summary_reader.h"
#include "toolkit/summary_source.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/unit_sets.h"

namespace curvex {
namespace {

using toolkit::CurveEntry;
using toolkit::Quantity;
using toolkit::Unit;

// Values above this are missing, whatever their unit.
constexpr double kMissingThreshold = 1e30;

using platform::FileIdentity;

struct ToolkitState {
  toolkit::FileSource file;  // the channel's file, as it was when checked
  toolkit::SummaryIndex index;
  bool ready = false;
  bool changed = false;   // the file changed since it was checked: nothing more is read
  std::string read_path;  // full path of the file that was read
  std::string path;       // as the driver named it, for messages
  toolkit::UnitSelection units;
  double missing = 1e35;
  const CurveEntry* current = nullptr;
  toolkit::ArrayReader reader;
  std::uint64_t reads = 0;
  std::uint64_t generation = 1;  // see IndexGeneration

  void forget() {
    ++generation;
    ready = false;
    changed = false;
    current = nullptr;
    read_path.clear();
    index.clear();
  }
};

ToolkitState& State() {
  // Never destroyed: the index of a large run takes milliseconds to free, and
  // the system takes back its memory (and closes the file) when CURVEX ends.
  static ToolkitState& state = *new ToolkitState;
  return state;
}

void Diagnose(const std::string& line) {
  // '\n': the program's standard error turns it into the system's line end.
  std::cerr << "curvex: " << line << '\n' << std::flush;
}

const CurveEntry* FindCurve(const Text<128>& block_id, const Text<8>& column_id,
                            const Text<16>& curve_kind, std::int64_t curve_id) {
  ToolkitState& s = State();
  if (!s.ready) return nullptr;
  return s.index.find_curve(block_id.view(), column_id.view(), curve_kind.view(), curve_id);
}

// Whether the file may still be read: false, after one line on standard
// error, once it has changed since it was checked.
bool StillUnchanged(bool unchanged) {
  ToolkitState& s = State();
  if (s.changed) return false;
  if (unchanged && s.file.unchanged()) return true;
  s.changed = true;
  Diagnose(s.path + ": the summary file changed while CURVEX was running");
  return false;
}

// Reads a value array into `values` (sized to what is asked, then to what was
// read).
toolkit::ArrayRead ReadValues(const toolkit::SummarySource& file, toolkit::ValueSpan span,
                              std::vector<double>& values) {
  ToolkitState& s = State();
  std::size_t n = 0;
  toolkit::ArrayRead read = s.reader.numbers(file, span, values, n);
  values.resize(n);
  return read;
}

// Whether what a routine read may be delivered: every array read, each the
// bytes that were checked, and the file still the one checked. The file is
// looked at once for all the arrays a routine reads.
bool Deliverable(toolkit::ArrayRead read) {
  return StillUnchanged(read != toolkit::ArrayRead::kChanged) && read == toolkit::ArrayRead::kRead;
}

// Delivers values read into `out`: missing values as the missing value, never
// converted; the rest in `unit` (as stored without one).
void Deliver(const std::vector<double>& values, std::span<double> out, const Unit* unit) {
  ToolkitState& s = State();
  for (std::size_t i = 0; i < values.size() && i < out.size(); ++i) {
    const double v = values[i];
    if (std::isnan(v) || v > kMissingThreshold)
      out[i] = s.missing;
    else
      out[i] = unit ? toolkit::FromSi(v, *unit) : v;
  }
}

template <std::size_t W>
void ListCurves(const Text<128>& block_id, std::int64_t& count, std::vector<Text<8>>& column_ids,
                std::vector<Text<W>>& curve_kinds, std::vector<std::int64_t>& curve_ids,
                std::int64_t& status) {
  ToolkitState& s = State();
  const toolkit::BlockEntry* block = s.ready ? s.index.find_block(block_id.view()) : nullptr;
  column_ids.clear();
  curve_kinds.clear();
  curve_ids.clear();
  if (!block) {
    count = 0;
    status = 1;
    return;
  }
  count = block->curve_count;
  for (std::uint32_t i = 0; i < block->curve_count; ++i) {
    const CurveEntry& c = s.index.curves[block->first_curve + i];
    column_ids.push_back(c.column);
    curve_kinds.push_back(Text<W>(c.kind.view()));
    curve_ids.push_back(c.id);
  }
  status = 0;
}

}  // namespace

std::uint64_t toolkit::SummaryFileReads() { return State().reads; }
std::uint64_t toolkit::IndexGeneration() { return State().generation; }

void TKINIT(const Text<4>& unit_set, std::int64_t /*one*/, std::int64_t summary_channel,
            std::int64_t /*three*/, const Text<255>& /*property_number_file*/,
            std::int64_t /*four*/, const Text<255>& /*unit_file*/, double missing_value,
            std::int64_t& status) {
  ToolkitState& s = State();
  s.current = nullptr;
  s.missing = missing_value;
  std::optional<toolkit::UnitSetName> set = toolkit::FindUnitSet(unit_set.view());
  if (!set) {
    s.forget();
    Diagnose("unknown unit set \"" + std::string(unit_set.cut()) + "\" (SI, ENG or MET)");
    status = 4;
    return;
  }
  const toolkit::OpenChannel* channel = toolkit::FindChannel(summary_channel);
  if (!channel) {
    s.forget();
    Diagnose("no summary file is open on channel " + std::to_string(summary_channel));
    status = toolkit::kSummaryUnreadable;
    return;
  }
  std::optional<FileIdentity> identity = platform::IdentityOf(channel->handle);
  bool unchanged = s.ready && !s.changed && identity && *identity == s.file.identity() &&
                   s.read_path == channel->full_path;
  if (!unchanged) {
    s.forget();  // the old index goes before the new one comes
    ++s.reads;
    s.path = channel->path;
    if (std::string why = s.file.attach(channel->handle); !why.empty()) {
      Diagnose(channel->path + ": cannot be read: " + why);
      s.forget();
      status = toolkit::kSummaryUnreadable;
      return;
    }
    toolkit::SummaryCheck check = toolkit::ReadSummary(s.file, s.index);
    // Nothing else is done on many threads until the file is read again.
    toolkit::EndThreads();
    if (check.status != toolkit::kSummaryReady) {
      if (check.changed)
        Diagnose(channel->path + ": the summary file changed while CURVEX was running");
      else if (check.status == toolkit::kSummaryUnreadable)
        Diagnose(channel->path + ": cannot be read: " + check.unreadable);
      else
        Diagnose(toolkit::DescribeProblem(channel->path, *check.decisive()));
      s.forget();
      status = check.status;
      return;
    }
    s.ready = true;
    ++s.generation;
    s.read_path = channel->full_path;
  } else {
    s.file.use_handle(channel->handle);  // the same file, open anew perhaps
  }
  s.units.reset(*set);
  status = toolkit::kSummaryReady;
}

void TKINFO(Text<20>& release, Text<8>& run_name, Text<80>& run_date, Text<80>& run_text,
            std::int64_t (&six_words)[6], std::int64_t& block_count,
            std::int64_t (&three_words)[3]) {
  ToolkitState& s = State();
  std::fill(std::begin(six_words), std::end(six_words), 0);
  std::fill(std::begin(three_words), std::end(three_words), 0);
  if (!s.ready) {
    release.clear();
    run_name.clear();
    run_date.clear();
    run_text.clear();
    block_count = 0;
    return;
  }
  release = s.index.release;
  run_name = s.index.runid;
  run_date = s.index.date;
  run_text = s.index.text;
  block_count = static_cast<std::int64_t>(s.index.blocks.size());
}

void TKUNIT(const Text<4>& unit_set, std::int64_t count, std::span<const Text<12>> names,
            std::span<const Text<16>> labels, std::int64_t& status) {
  status = State().units.select(unit_set.view(), count, names, labels) ? 0 : 1;
}

void TKBIDS(std::int64_t& block_count, std::vector<Text<128>>& block_ids,
            std::vector<Text<12>>& model_types, std::int64_t& unused) {
  ToolkitState& s = State();
  unused = 0;
  block_ids.clear();
  model_types.clear();
  if (!s.ready) {
    block_count = 0;
    return;
  }
  block_ids.reserve(s.index.blocks.size());
  model_types.reserve(s.index.blocks.size());
  for (const toolkit::BlockEntry& b : s.index.blocks) {
    block_ids.push_back(b.id);
    model_types.push_back(b.model);
  }
  block_count = static_cast<std::int64_t>(s.index.blocks.size());
}

void TKNHCR(const Text<128>& block_id, std::int64_t& count) {
  ToolkitState& s = State();
  const toolkit::BlockEntry* block = s.ready ? s.index.find_block(block_id.view()) : nullptr;
  count = block ? block->curve_count : 0;
}

void TKLHCR(const Text<128>& block_id, std::int64_t& count, std::vector<Text<8>>& column_ids,
            std::vector<Text<8>>& curve_kinds, std::vector<std::int64_t>& curve_ids,
            std::int64_t& status) {
  ListCurves(block_id, count, column_ids, curve_kinds, curve_ids, status);
}

void TKLHCR(const Text<128>& block_id, std::int64_t& count, std::vector<Text<8>>& column_ids,
            std::vector<Text<16>>& curve_kinds, std::vector<std::int64_t>& curve_ids,
            std::int64_t& status) {
  ListCurves(block_id, count, column_ids, curve_kinds, curve_ids, status);
}

void TKSHCR(const Text<128>& block_id, const Text<8>& column_id, const Text<16>& curve_kind,
            std::int64_t curve_id, std::int64_t& point_count, std::int64_t& property_indicator) {
  const CurveEntry* c = FindCurve(block_id, column_id, curve_kind, curve_id);
  State().current = c;
  point_count = c ? c->points : 0;
  property_indicator = c ? c->profile_count : 0;
}

void TKHCUR(const Text<128>& block_id, const Text<8>& column_id, const Text<16>& curve_kind,
            std::int64_t curve_id, std::int64_t& point_count, std::span<std::int64_t> ptstat,
            std::span<double> temp, std::span<double> pres, std::span<double> vfrac,
            std::span<double> duty, std::int64_t& status) {
  ToolkitState& s = State();
  const CurveEntry* c = FindCurve(block_id, column_id, curve_kind, curve_id);
  if (!c) {
    point_count = 0;
    status = 1;
    return;
  }
  s.current = c;
  std::size_t n = static_cast<std::size_t>(c->points);
  auto room = [n](auto array) { return array.first(std::min(n, array.size())); };
  // Every array is read and checked before any is delivered.
  std::vector<std::int64_t> statuses(room(ptstat).size(), 0);
  std::vector<double> t(room(temp).size()), p(room(pres).size()), f(room(vfrac).size()),
      d(room(duty).size());
  // The point arrays lie together in the file: read at once.
  std::uint64_t begin = UINT64_MAX, end = 0;
  for (const toolkit::ValueSpan& span : {c->status, c->temperature, c->pressure, c->vfrac, c->duty})
    if (span.end > span.begin) {
      begin = std::min(begin, span.begin);
      end = std::max(end, span.end);
    }
  const toolkit::ReadAhead file(s.file, begin, end);
  toolkit::ArrayRead read = toolkit::ArrayRead::kRead;
  if (c->has_status) {
    std::size_t got = 0;
    read = s.reader.integers(file, c->status, statuses, got);
  }
  for (auto [span, values] : {std::pair{c->temperature, &t}, std::pair{c->pressure, &p},
                              std::pair{c->vfrac, &f}, std::pair{c->duty, &d}})
    if (read == toolkit::ArrayRead::kRead) read = ReadValues(file, span, *values);
  if (!Deliverable(read)) {
    s.current = nullptr;
    point_count = 0;
    status = 1;
    return;
  }
  point_count = c->points;
  std::ranges::copy(statuses, room(ptstat).begin());
  const toolkit::UnitSelection& u = s.units;
  Deliver(t, room(temp), &u.unit(Quantity::kTemperature));
  Deliver(p, room(pres), &u.unit(Quantity::kPressure));
  Deliver(f, room(vfrac), nullptr);
  Deliver(d, room(duty), &u.unit(Quantity::kEnthalpyFlow));
  status = 0;
}

void TKHCPR(const Text<128>& block_id, const Text<8>& column_id, const Text<16>& curve_kind,
            std::int64_t curve_id, std::int64_t point_count, const Text<12>& property_name,
            const Text<8>& /*qualifier1*/, const Text<8>& phase, const Text<8>& /*qualifier2*/,
            const Text<4>& /*qualifier3*/, const Text<4>& basis, std::span<double> values,
            Text<12>& unused, Text<16>& unit_label, std::int64_t& status) {
  ToolkitState& s = State();
  unused.clear();
  unit_label.clear();
  const CurveEntry* c = FindCurve(block_id, column_id, curve_kind, curve_id);
  if (!c) {
    status = 2;
    return;
  }
  const toolkit::ProfileEntry* p =
      s.index.find_profile(*c, property_name.view(), phase.view(), basis.view());
  if (!p) {
    status = 1;
    return;
  }
  std::size_t n =
      static_cast<std::size_t>(std::max<std::int64_t>(0, std::min(point_count, c->points)));
  std::optional<Quantity> q = toolkit::PropertyQuantity(p->name.view(), p->basis.view());
  const Unit* unit = q ? &s.units.unit(*q) : nullptr;
  std::vector<double> read(std::min(n, values.size()));
  if (!Deliverable(ReadValues(s.file, p->values, read))) {
    status = 2;  // as for a curve that cannot be found
    return;
  }
  Deliver(read, values, unit);
  if (unit) unit_label = unit->label;
  status = 0;
}

void TKLABL(std::int64_t count, std::span<const Text<12>> names, std::span<Text<16>> labels) {
  const toolkit::UnitSelection& u = State().units;
  std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
  n = std::min({n, names.size(), labels.size()});
  for (std::size_t i = 0; i < n; ++i) {
    std::optional<Quantity> q = toolkit::FindQuantity(names[i].view());
    labels[i] = q ? u.unit(*q).label : std::string_view();
  }
}

void TKUPPR(std::span<char> text) { upper_ascii(text); }

}  // namespace curvex
