// Writes a large, plausible summary file for load and session benchmarks.
// Deterministic from its seed, so every run of a benchmark reads the same bytes.
//
//   make_large_summary --blocks N --curves C --points P --properties K [--seed S] OUT.sum
//
// Every block holds C curves of P points with K property profiles each, in the
// units the file format stores (SI): the first K of the table below, so that 15
// give the QERN and QELS writers everything they ask for and 17 every writer. Every tenth block is
// a DISTRAVEX column whose curves lie on two column sections, COL1 and STRIP1 (condenser, stripper
// reboiler, reboiler, feed heater in turn); the others are exchangers with hot
// (condensing) and cold (boiling) curves in turn. Every curve is isobaric and
// changes phase in its middle third, between its dew and bubble points.
//
// Values are written in their shortest exact decimal form, as a simulator that
// keeps full precision writes them. Missing values (null) appear where a
// simulator leaves them out: vapour properties where there is no vapour, liquid
// properties where there is no liquid, about one value in 200 of the others,
// and the duty and vapour fraction of a point with a calculation error (status
// 1), which about one curve in 25 has.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Options {
  long blocks = 1000;
  long curves = 2;
  long points = 200;
  long properties = 10;
  unsigned long seed = 1;
  const char* out = nullptr;
};

enum class Phase { kTotal, kVapor, kLiquid };

// The properties the writers ask for, in the phases they ask for them. A
// property whose range runs from `low` at the vapour end of a curve to `high`
// at its liquid end; `follows_vapour` scales it by the vapour fraction instead.
struct PropertyKind {
  const char* name;
  const char* phase_name;
  const char* basis;  // nullptr: no basis member
  Phase phase;
  double low, high;
  bool follows_vapour = false;
};
constexpr PropertyKind kProperties[] = {
    // What every writer asks for first: flow, quality, enthalpy, phase properties.
    {"MASSFLMX", "TOTAL", nullptr, Phase::kTotal, 2.0, 2.0},
    {"MASSVFRA", "TOTAL", nullptr, Phase::kTotal, 0.0, 1.0, true},
    {"HMX", "TOTAL", "MASS", Phase::kTotal, -1.2e7, -1.5e7},
    {"RHOMX", "VAPOR", "MASS", Phase::kVapor, 3.0, 6.0},
    {"RHOMX", "LIQUID", "MASS", Phase::kLiquid, 640.0, 720.0},
    {"CPMX", "VAPOR", "MASS", Phase::kVapor, 1900.0, 2100.0},
    {"CPMX", "LIQUID", "MASS", Phase::kLiquid, 2300.0, 2500.0},
    {"MUMX", "VAPOR", nullptr, Phase::kVapor, 8.0e-6, 9.0e-6},
    {"MUMX", "LIQUID", nullptr, Phase::kLiquid, 2.0e-4, 3.0e-4},
    {"KMX", "VAPOR", nullptr, Phase::kVapor, 0.018, 0.022},
    {"KMX", "LIQUID", nullptr, Phase::kLiquid, 0.11, 0.13},
    {"SIGMAMX", "LIQUID", nullptr, Phase::kLiquid, 0.012, 0.016},
    // The rest of what the QERN and QELS files hold (15 in all).
    {"HMX", "VAPOR", "MASS", Phase::kVapor, -1.2e7, -1.25e7},
    {"HMX", "LIQUID", "MASS", Phase::kLiquid, -1.45e7, -1.5e7},
    {"PCMX", "LIQUID", nullptr, Phase::kLiquid, 3.3e6, 3.4e6},
    // The whole-stream properties of the D-RAX file (17 in all).
    {"RHOMX", "TOTAL", "MASS", Phase::kTotal, 3.0, 720.0},
    {"CPMX", "TOTAL", "MASS", Phase::kTotal, 1900.0, 2500.0},
    // Profiles no writer asks for, which a simulator may add.
    {"MASSFLMX", "VAPOR", nullptr, Phase::kVapor, 0.0, 2.0, true},
    {"MASSFLMX", "LIQUID", nullptr, Phase::kLiquid, 2.0, 0.0, true},
    {"MWMX", "VAPOR", nullptr, Phase::kVapor, 72.15, 72.15},
};
constexpr long kPropertyKinds = sizeof(kProperties) / sizeof(kProperties[0]);

// The curves of a DISTRAVEX block, in turn: section, kind, hot side.
struct ColumnCurve {
  const char* section;
  const char* kind;
  bool hot;
};
constexpr ColumnCurve kColumnCurves[] = {
    {"COL1", "CONDENSER", true},
    {"STRIP1", "STRIPPERREBOILER", false},
    {"COL1", "REBOILER", false},
    {"STRIP1", "HCURVE", true},
};

class Writer {
 public:
  explicit Writer(std::FILE* f) : f_(f) {}
  void text(const char* s) { std::fputs(s, f_); }
  void number(double v) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, v);
    std::fwrite(buf, 1, static_cast<std::size_t>(result.ptr - buf), f_);
  }
  void integer(long v) {
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, v);
    std::fwrite(buf, 1, static_cast<std::size_t>(result.ptr - buf), f_);
  }
  void null() { std::fputs("null", f_); }

 private:
  std::FILE* f_;
};

bool parse_count(const char* s, long& target) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0' || v < 0) return false;
  target = v;
  return true;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](long& target) { return i + 1 < argc && parse_count(argv[++i], target); };
    bool ok = true;
    if (a == "--blocks")
      ok = value(o.blocks);
    else if (a == "--curves")
      ok = value(o.curves);
    else if (a == "--points")
      ok = value(o.points);
    else if (a == "--properties")
      ok = value(o.properties);
    else if (a == "--seed") {
      long s = 0;
      ok = value(s);
      o.seed = static_cast<unsigned long>(s);
    } else if (a[0] != '-' && !o.out)
      o.out = argv[i];
    else
      ok = false;
    if (!ok) return false;
  }
  return o.out && o.points >= 1 && o.properties <= kPropertyKinds;
}

// One curve's points, SI units, point 1 at index 0; NaN marks a missing value.
struct Curve {
  std::vector<long> status;
  std::vector<double> temperature, pressure, vfrac, duty;
};

Curve make_curve(long n, bool hot, std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Curve c;
  double t_in = hot ? 420.0 + 40.0 * unit(random) : 300.0 + 20.0 * unit(random);
  double t_out = hot ? t_in - 60.0 : t_in + 60.0;
  double p = 1.0e5 + 9.0e5 * unit(random);
  double q = (2.0e5 + 1.0e6 * unit(random)) * (hot ? -1.0 : 1.0);
  // The phase change lies in the middle third: a hot curve meets its dew point
  // first, a cold curve its bubble point.
  long first = n >= 6 ? n / 3 : 0, second = n >= 6 ? 2 * n / 3 : 0;
  long error_point = n >= 6 && unit(random) < 0.04 ? first + 1 : 0;
  for (long i = 1; i <= n; ++i) {
    double s = n == 1 ? 0.0 : double(i - 1) / double(n - 1);
    double v;
    if (n < 6)
      v = hot ? 1.0 : 0.0;
    else if (i <= first)
      v = hot ? 1.0 : 0.0;
    else if (i >= second)
      v = hot ? 0.0 : 1.0;
    else {
      double r = double(i - first) / double(second - first);
      v = hot ? 1.0 - r : r;
    }
    long status = i == first ? (hot ? 2 : 3) : i == second ? (hot ? 3 : 2) : 0;
    double duty = q * s;
    if (i == error_point) {
      status = 1;
      v = std::nan("");
      duty = std::nan("");
    }
    c.status.push_back(status);
    c.temperature.push_back(t_in + (t_out - t_in) * s);
    c.pressure.push_back(p);
    c.vfrac.push_back(v);
    c.duty.push_back(duty);
  }
  return c;
}

void write_array(Writer& w, const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) w.text(", ");
    if (std::isnan(values[i]))
      w.null();
    else
      w.number(values[i]);
  }
}

void write_property(Writer& w, const PropertyKind& pk, const Curve& c, bool first,
                    std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  w.text(first ? "\n     {\"name\": \"" : ",\n     {\"name\": \"");
  w.text(pk.name);
  w.text("\", \"phase\": \"");
  w.text(pk.phase_name);
  if (pk.basis) {
    w.text("\", \"basis\": \"");
    w.text(pk.basis);
  }
  w.text("\", \"values\": [");
  // Where the point's vapour fraction is unknown, the neighbouring point's serves.
  double last_v = 0.0;
  for (std::size_t i = 0; i < c.vfrac.size(); ++i) {
    if (i) w.text(", ");
    double v = std::isnan(c.vfrac[i]) ? last_v : c.vfrac[i];
    last_v = v;
    // Phase flows are 0 where their phase is absent; other phase properties do not exist there.
    bool no_phase = !pk.follows_vapour && ((pk.phase == Phase::kVapor && v <= 0.0) ||
                                           (pk.phase == Phase::kLiquid && v >= 1.0));
    bool absent = unit(random) < 0.005 || no_phase;
    if (absent) {
      w.null();
      continue;
    }
    double value =
        pk.follows_vapour ? pk.low + (pk.high - pk.low) * v : pk.high + (pk.low - pk.high) * v;
    // A little scatter, as a real property calculation has.
    if (pk.low != pk.high) value *= 1.0 + 1e-4 * (unit(random) - 0.5);
    w.number(value);
  }
  w.text("]}");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: make_large_summary --blocks N --curves C --points P (at least 1) "
                 "--properties K (at most %ld) [--seed S] OUT.sum\n",
                 kPropertyKinds);
    return 2;
  }
  std::FILE* f = std::fopen(o.out, "w");
  if (!f) {
    std::perror(o.out);
    return 1;
  }
  static char buffer[1 << 20];
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  std::mt19937_64 random(o.seed);
  Writer w(f);
  w.text(
      "{\"format\": \"velmorsim-summary\", \"version\": 1,\n \"run\": {\"release\": \"13.2\", "
      "\"runid\": \"LARGE\", \"date\": \"22-DEC-2026 10:15:04\", \"text\": \"generated\"},\n"
      " \"blocks\": [\n");
  for (long b = 0; b < o.blocks; ++b) {
    bool column = b % 10 == 9;
    char id[32];
    std::snprintf(id, sizeof id, column ? "C-%ld" : "E-%ld", b + 1);
    w.text(b ? ",\n  {\"id\": \"" : "  {\"id\": \"");
    w.text(id);
    w.text(column ? "\", \"model\": \"DISTRAVEX\", \"hcurves\": [\n"
                  : "\", \"model\": \"HXCHG\", \"hcurves\": [\n");
    for (long k = 0; k < o.curves; ++k) {
      const ColumnCurve& cc = kColumnCurves[k % 4];
      bool hot = column ? cc.hot : k % 2 == 0;
      w.text(k ? ",\n   {\"id\": " : "   {\"id\": ");
      // An exchanger numbers its curves 1, 2, ...; a column numbers them per
      // section and kind, so every address stays unique.
      w.integer(column ? k / 4 + 1 : k + 1);
      if (column) {
        w.text(", \"kind\": \"");
        w.text(cc.kind);
        w.text("\", \"column\": \"");
        w.text(cc.section);
        w.text("\"");
      }
      Curve c = make_curve(o.points, hot, random);
      w.text(",\n    \"points\": {\"status\": [");
      for (long i = 0; i < o.points; ++i) {
        if (i) w.text(", ");
        w.integer(c.status[i]);
      }
      w.text("],\n     \"temperature\": [");
      write_array(w, c.temperature);
      w.text("],\n     \"pressure\": [");
      write_array(w, c.pressure);
      w.text("],\n     \"vfrac\": [");
      write_array(w, c.vfrac);
      w.text("],\n     \"duty\": [");
      write_array(w, c.duty);
      w.text("]},\n    \"properties\": [");
      for (long p = 0; p < o.properties; ++p) write_property(w, kProperties[p], c, p == 0, random);
      w.text("]}");
    }
    w.text("]}");
  }
  w.text("\n ]\n}\n");
  bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) {
    std::perror(o.out);
    return 1;
  }
  return 0;
}
