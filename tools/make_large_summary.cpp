// Writes a large, plausible summary file for load and session benchmarks.
// Deterministic from its seed, so every run of a benchmark reads the same bytes.
//
//   make_large_summary --blocks N --curves C --points P --properties K [--seed S] OUT.sum
//
// Every block holds C curves of P points with K property profiles each. Every
// tenth block is a DISTRAVEX column whose curves are condensers and reboilers on
// two column sections; the others are exchangers with hot (condensing) and cold
// (heating) curves. About one value in 200 of the profiles is missing (null).
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

struct Options {
  long blocks = 1000;
  long curves = 2;
  long points = 200;
  long properties = 10;
  unsigned long seed = 1;
  const char* out = nullptr;
};

// The properties a writer asks for, in the phases they are asked in.
struct PropertyKind {
  const char* name;
  const char* phase;
  const char* basis;  // nullptr: no basis member
  double low, high;
};
constexpr PropertyKind kProperties[] = {
    {"MASSFLMX", "TOTAL", nullptr, 2.0, 2.0},      {"MASSVFRA", "TOTAL", nullptr, 1.0, 0.0},
    {"HMX", "TOTAL", "MASS", -1.2e7, -1.5e7},      {"RHOMX", "VAPOR", "MASS", 3.0, 6.0},
    {"RHOMX", "LIQUID", "MASS", 640.0, 720.0},     {"CPMX", "VAPOR", "MASS", 1900.0, 2100.0},
    {"CPMX", "LIQUID", "MASS", 2300.0, 2500.0},    {"MUMX", "VAPOR", nullptr, 8.0e-6, 9.0e-6},
    {"MUMX", "LIQUID", nullptr, 2.0e-4, 3.0e-4},   {"KMX", "VAPOR", nullptr, 0.018, 0.022},
    {"KMX", "LIQUID", nullptr, 0.11, 0.13},        {"SIGMAMX", "LIQUID", nullptr, 0.012, 0.016},
    {"PCMX", "LIQUID", nullptr, 3.3e6, 3.4e6},     {"MASSFLMX", "VAPOR", nullptr, 2.0, 0.0},
    {"MASSFLMX", "LIQUID", nullptr, 0.0, 2.0},     {"MWMX", "VAPOR", nullptr, 72.1, 72.1},
};
constexpr long kPropertyKinds = sizeof(kProperties) / sizeof(kProperties[0]);

class Writer {
 public:
  explicit Writer(std::FILE* f) : f_(f) {}
  void text(const char* s) { std::fputs(s, f_); }
  void number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    std::fputs(buf, f_);
  }
  void integer(long v) { std::fprintf(f_, "%ld", v); }

 private:
  std::FILE* f_;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    auto value = [&](long& target) {
      if (i + 1 >= argc) return false;
      target = std::strtol(argv[++i], nullptr, 10);
      return target >= 0;
    };
    std::string a = argv[i];
    bool ok = true;
    if (a == "--blocks") ok = value(o.blocks);
    else if (a == "--curves") ok = value(o.curves);
    else if (a == "--points") ok = value(o.points);
    else if (a == "--properties") ok = value(o.properties);
    else if (a == "--seed") {
      long s = 0;
      ok = value(s);
      o.seed = static_cast<unsigned long>(s);
    } else if (a[0] != '-' && !o.out) o.out = argv[i];
    else ok = false;
    if (!ok) return false;
  }
  return o.out && o.points >= 1 && o.properties <= kPropertyKinds;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: make_large_summary --blocks N --curves C --points P --properties K "
                 "(at most %ld) [--seed S] OUT.sum\n",
                 kPropertyKinds);
    return 2;
  }
  std::FILE* f = std::fopen(o.out, "w");
  if (!f) {
    std::perror(o.out);
    return 1;
  }
  std::mt19937_64 random(o.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Writer w(f);
  w.text("{\"format\": \"velmorsim-summary\", \"version\": 1,\n \"run\": {\"release\": \"13.2\", "
         "\"runid\": \"LARGE\", \"date\": \"22-DEC-2026 10:15:04\", \"text\": \"generated\"},\n"
         " \"blocks\": [\n");
  const long n = o.points;
  for (long b = 0; b < o.blocks; ++b) {
    bool column = b % 10 == 9;
    char id[32];
    std::snprintf(id, sizeof id, column ? "C-%ld" : "E-%ld", b + 1);
    w.text(b ? ",\n  {\"id\": \"" : "  {\"id\": \"");
    w.text(id);
    w.text(column ? "\", \"model\": \"DISTRAVEX\", \"hcurves\": [\n"
                  : "\", \"model\": \"HXCHG\", \"hcurves\": [\n");
    for (long c = 0; c < o.curves; ++c) {
      bool hot = c % 2 == 0;
      double t_in = hot ? 420.0 + 40.0 * unit(random) : 300.0 + 20.0 * unit(random);
      double t_out = hot ? t_in - 60.0 : t_in + 60.0;
      double p = 1.0e5 + 9.0e5 * unit(random);
      double q = (2.0e5 + 1.0e6 * unit(random)) * (hot ? -1.0 : 1.0);
      w.text(c ? ",\n   {\"id\": " : "   {\"id\": ");
      w.integer(column ? c / 2 + 1 : c + 1);
      if (column) {
        w.text(hot ? ", \"kind\": \"CONDENSER\", \"column\": \"" : ", \"kind\": \"REBOILER\", \"column\": \"");
        w.text(c / 2 % 2 ? "STRIP1\"" : "COL1\"");
      }
      // The phase change lies in the middle third: dew point first on a hot curve.
      long first = n >= 6 ? n / 3 : 0, second = n >= 6 ? 2 * n / 3 : 0;
      auto vfrac = [&](long i) {
        double v;
        if (n < 6) v = hot ? 1.0 : 0.0;
        else if (i <= first) v = hot ? 1.0 : 0.0;
        else if (i >= second) v = hot ? 0.0 : 1.0;
        else {
          double s = double(i - first) / double(second - first);
          v = hot ? 1.0 - s : s;
        }
        return v;
      };
      w.text(",\n    \"points\": {\"status\": [");
      for (long i = 1; i <= n; ++i) {
        if (i > 1) w.text(", ");
        w.integer(i == first ? (hot ? 2 : 3) : i == second ? (hot ? 3 : 2) : 0);
      }
      w.text("],\n     \"temperature\": [");
      for (long i = 1; i <= n; ++i) {
        if (i > 1) w.text(", ");
        w.number(n == 1 ? t_in : t_in + (t_out - t_in) * double(i - 1) / double(n - 1));
      }
      w.text("],\n     \"pressure\": [");
      for (long i = 1; i <= n; ++i) {
        if (i > 1) w.text(", ");
        w.number(p);
      }
      w.text("],\n     \"vfrac\": [");
      for (long i = 1; i <= n; ++i) {
        if (i > 1) w.text(", ");
        w.number(vfrac(i));
      }
      w.text("],\n     \"duty\": [");
      for (long i = 1; i <= n; ++i) {
        if (i > 1) w.text(", ");
        w.number(n == 1 ? 0.0 : q * double(i - 1) / double(n - 1));
      }
      w.text("]},\n    \"properties\": [");
      for (long k = 0; k < o.properties; ++k) {
        const PropertyKind& pk = kProperties[k];
        w.text(k ? ",\n     {\"name\": \"" : "\n     {\"name\": \"");
        w.text(pk.name);
        w.text("\", \"phase\": \"");
        w.text(pk.phase);
        if (pk.basis) {
          w.text("\", \"basis\": \"");
          w.text(pk.basis);
        }
        w.text("\", \"values\": [");
        for (long i = 1; i <= n; ++i) {
          if (i > 1) w.text(", ");
          if (unit(random) < 0.005) {
            w.text("null");
            continue;
          }
          double s = n == 1 ? 0.0 : double(i - 1) / double(n - 1);
          w.number(pk.low + (pk.high - pk.low) * s);
        }
        w.text("]}");
      }
      w.text("]}");
    }
    w.text("]}");
  }
  w.text("\n ]\n}\n");
  if (std::fclose(f) != 0) {
    std::perror(o.out);
    return 1;
  }
  return 0;
}
