// The four interfaces CURVEX writes, one constant row each: how the user names
// it, its file, its limits, what the toolkit must deliver for it and its writer.
// Every part of the dialogue that depends on the interface reads its row.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"
#include "console/interface_file.h"
#include "curves/chosen_curve.h"

namespace curvex {

// A quantity whose unit the interface file wants other than the plain unit
// set's: the toolkit's quantity name cut to 12 characters and the unit label.
struct UnitEntry {
  std::string_view quantity;
  std::string_view label;
};

// Appends one chosen curve to the open interface file.
using CurveWriter = void (*)(Console& console, InterfaceFile& file, const ChosenCurve& curve);

struct Interface {
  std::int64_t kind;               // the number the run record and the tests know it by
  std::string_view name;           // as the user reads it
  std::string_view answer_prefix;  // what an upper-cased answer starts with
  std::string_view extension;      // default extension of the interface file
  std::int64_t point_limit;        // 0: asked (QERN)
  std::int64_t curve_limit;
  bool always_si;           // the file is written in SI whatever the display units
  bool takes_non_isobaric;  // curves whose end pressures differ may be chosen
  // In ENG the interface's unit table leaves the display quantities in plain
  // ENG, so the toolkit needs no reset before a block list.
  bool eng_keeps_display_units;
  // The unit table for each output unit set (SI, ENG, MET); empty where the
  // plain set serves.
  std::array<std::span<const UnitEntry>, 3> unit_rows;
  // Records that end a file holding curves, in the record writer's notation.
  std::span<const std::string_view> closing_records;
  CurveWriter write;
};

// The rows in the order an answer is tested against their prefixes: M-QELS,
// QELS, D-RAX, QERN (QELS and QERN need three letters to be told apart).
std::span<const Interface> Interfaces();

// The row of an interface kind; nullptr for none.
const Interface* FindInterface(std::int64_t kind);

// The interface an upper-cased answer names: the first row whose prefix the
// answer starts with. nullptr when it names none.
const Interface* RecogniseInterface(std::string_view upper_answer);

}  // namespace curvex
