#!/usr/bin/env python3
"""Makes the bundled example run: examples/CURVEX.NAM and examples/c5split.sum.

The run is a small pentane/hexane splitter with its heat exchangers. Every value
comes from textbook correlations for n-pentane, n-hexane and water:

  vapour pressure       Lee-Kesler (hydrocarbons), Wagner-Pruss (water)
  phase equilibrium     Raoult's law, Rachford-Rice flash
  enthalpy              ideal gas heat capacity polynomials from the heats of
                        formation at 298.15 K, heat of vaporisation by Watson
  liquid density        Rackett (hydrocarbons), DIPPR 105 (water)
  vapour density        virial equation, Pitzer-Curl second coefficient
  viscosity             Chapman-Enskog (vapour), Andrade (liquid hydrocarbons),
                        Vogel (water)
  thermal conductivity  Eucken (vapour), Sato-Riedel (liquid hydrocarbons),
                        a quadratic in T (water)
  surface tension       Brock-Bird (hydrocarbons), the IAPWS formula (water)
  critical pressure     Kay's rule

The output is deterministic: values are written with six significant digits.

Usage: make_example_run.py [OUTPUT_DIR]   (default: examples/ beside tools/)
"""
import math
import os
import sys

R = 8.314462618  # J/(mol K)
T_REF = 298.15

# Constants per component: molar mass (g/mol), critical point, acentric factor,
# normal boiling point and heat of vaporisation there, ideal gas heat of
# formation, ideal gas heat capacity A + BT + CT^2 + DT^3 (J/(mol K)),
# Lennard-Jones size (Angstrom) and energy (K), Andrade constants.
C5 = dict(name="n-pentane", mw=72.151, tc=469.7, pc=33.70e5, omega=0.251, tb=309.22,
          dhvb=25.79e3, hf=-146.76e3, cp=(-3.626, 0.4873, -2.580e-4, 5.305e-8),
          sigma=5.784, eps=341.1, visa=722.23, visb=231.08)
C6 = dict(name="n-hexane", mw=86.178, tc=507.6, pc=30.25e5, omega=0.301, tb=341.88,
          dhvb=28.85e3, hf=-166.94e3, cp=(-4.413, 0.5820, -3.119e-4, 6.494e-8),
          sigma=5.949, eps=399.3, visa=362.79, visb=207.09)
WATER = dict(name="water", mw=18.015, tc=647.096, pc=220.64e5, omega=0.344, tb=373.12,
             hl_ref=-285.83e3)

BAR = 1.0e5
MISSING = None


def celsius(t):
    return t + 273.15


# ---------------------------------------------------------------- pure components

def psat(c, t):
    """Vapour pressure in Pa."""
    if c is WATER:
        tau = 1.0 - t / c["tc"]
        a = (-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502)
        s = (a[0] * tau + a[1] * tau ** 1.5 + a[2] * tau ** 3 + a[3] * tau ** 3.5
             + a[4] * tau ** 4 + a[5] * tau ** 7.5)
        return c["pc"] * math.exp(c["tc"] / t * s)
    tr = t / c["tc"]
    f0 = 5.92714 - 6.09648 / tr - 1.28862 * math.log(tr) + 0.169347 * tr ** 6
    f1 = 15.2518 - 15.6875 / tr - 13.4721 * math.log(tr) + 0.43577 * tr ** 6
    return c["pc"] * math.exp(f0 + c["omega"] * f1)


def cp_ig(c, t):
    a, b, cc, d = c["cp"]
    return a + b * t + cc * t * t + d * t ** 3


def h_ig(c, t):
    """Ideal gas enthalpy in J/mol, from the elements at 298.15 K."""
    a, b, cc, d = c["cp"]

    def integral(x):
        return a * x + b * x ** 2 / 2 + cc * x ** 3 / 3 + d * x ** 4 / 4
    return c["hf"] + integral(t) - integral(T_REF)


def dhv(c, t):
    """Heat of vaporisation in J/mol (Watson)."""
    return c["dhvb"] * ((1 - t / c["tc"]) / (1 - c["tb"] / c["tc"])) ** 0.38


def h_liquid(c, t):
    if c is WATER:
        return c["hl_ref"] + water_cp_integral(T_REF, t)
    return h_ig(c, t) - dhv(c, t)


def cp_liquid(c, t):
    """Liquid heat capacity in J/(mol K): the slope of the liquid enthalpy."""
    if c is WATER:
        return water_cp_liquid(t)
    return cp_ig(c, t) + 0.38 * dhv(c, t) / (c["tc"] * (1 - t / c["tc"]))


WATER_CP = (276370.0, -2090.1, 8.125, -0.014116, 9.3701e-6)  # DIPPR 100, J/(kmol K)


def water_cp_liquid(t):
    return sum(k * t ** i for i, k in enumerate(WATER_CP)) / 1000.0


def water_cp_integral(t1, t2):
    def integral(x):
        return sum(k * x ** (i + 1) / (i + 1) for i, k in enumerate(WATER_CP)) / 1000.0
    return integral(t2) - integral(t1)


def v_liquid(c, t):
    """Saturated liquid molar volume in m3/mol."""
    if c is WATER:
        rho_kmol = 5.459 / 0.30542 ** (1 + (1 - t / 647.13) ** 0.081)  # DIPPR 105
        return 1.0 / (rho_kmol * 1000.0)
    z_ra = 0.29056 - 0.08775 * c["omega"]
    return R * c["tc"] / c["pc"] * z_ra ** (1 + (1 - t / c["tc"]) ** (2.0 / 7.0))


def mu_liquid(c, t):
    """Liquid viscosity in Pa s."""
    if c is WATER:
        return 2.414e-5 * 10 ** (247.8 / (t - 140.0))
    return 1e-3 * 10 ** (c["visa"] * (1 / t - 1 / c["visb"]))


def k_liquid(c, t):
    """Liquid thermal conductivity in W/(m K)."""
    if c is WATER:
        return -0.5752 + 6.397e-3 * t - 8.151e-6 * t * t
    tr, trb = t / c["tc"], c["tb"] / c["tc"]
    return (1.11 / math.sqrt(c["mw"]) * (3 + 20 * (1 - tr) ** (2.0 / 3.0))
            / (3 + 20 * (1 - trb) ** (2.0 / 3.0)))


def sigma_liquid(c, t):
    """Surface tension in N/m."""
    tr = t / c["tc"]
    if c is WATER:
        tau = 1 - tr
        return 235.8e-3 * tau ** 1.256 * (1 - 0.625 * tau)
    pc_bar, trb = c["pc"] / BAR, c["tb"] / c["tc"]
    q = 0.1196 * (1 + trb * math.log(pc_bar / 1.01325) / (1 - trb)) - 0.279
    return 1e-3 * pc_bar ** (2.0 / 3.0) * c["tc"] ** (1.0 / 3.0) * q * (1 - tr) ** (11.0 / 9.0)


def mu_vapour(c, t):
    """Dilute gas viscosity in Pa s (Chapman-Enskog, Neufeld's collision integral)."""
    ts = t / c["eps"]
    omega = (1.16145 * ts ** -0.14874 + 0.52487 * math.exp(-0.77320 * ts)
             + 2.16178 * math.exp(-2.43787 * ts))
    return 26.69e-7 * math.sqrt(c["mw"] * t) / (c["sigma"] ** 2 * omega)


def k_vapour(c, t):
    """Gas thermal conductivity in W/(m K) (Eucken)."""
    return mu_vapour(c, t) / (c["mw"] / 1000.0) * (cp_ig(c, t) + 1.25 * R)


# ---------------------------------------------------------------- mixtures

def mix(fractions, values):
    return sum(f * v for f, v in zip(fractions, values))


def molar_mass(comps, x):
    return mix(x, [c["mw"] for c in comps])


def mass_fractions(comps, x):
    m = molar_mass(comps, x)
    return [xi * c["mw"] / m for xi, c in zip(x, comps)]


def liquid_props(comps, x, t):
    """Properties of a liquid phase of mole fractions x at t, SI units, per mass."""
    mw = molar_mass(comps, x)
    w = mass_fractions(comps, x)
    return dict(
        mw=mw,
        h=mix(x, [h_liquid(c, t) for c in comps]) / mw * 1000.0,
        cp=mix(x, [cp_liquid(c, t) for c in comps]) / mw * 1000.0,
        rho=mw / 1000.0 / mix(x, [v_liquid(c, t) for c in comps]),
        mu=math.exp(mix(x, [math.log(mu_liquid(c, t)) for c in comps])),
        k=mix(w, [k_liquid(c, t) for c in comps]),
        sigma=mix(x, [sigma_liquid(c, t) for c in comps]),
        pc=mix(x, [c["pc"] for c in comps]),
    )


def vapour_props(comps, y, t, p):
    mw = molar_mass(comps, y)
    tc, pc, omega = (mix(y, [c[k] for c in comps]) for k in ("tc", "pc", "omega"))
    tr = t / tc
    b = R * tc / pc * ((0.083 - 0.422 / tr ** 1.6) + omega * (0.139 - 0.172 / tr ** 4.2))
    z = 1 + b * p / (R * t)
    root_m = [math.sqrt(c["mw"]) for c in comps]
    mu = (sum(yi * mu_vapour(c, t) * s for yi, c, s in zip(y, comps, root_m))
          / sum(yi * s for yi, s in zip(y, root_m)))
    return dict(
        mw=mw,
        h=mix(y, [h_ig(c, t) for c in comps]) / mw * 1000.0,
        cp=mix(y, [cp_ig(c, t) for c in comps]) / mw * 1000.0,
        rho=p * mw / 1000.0 / (z * R * t),
        mu=mu,
        k=mix(y, [k_vapour(c, t) for c in comps]),
    )


def solve(f, lo, hi):
    """Root of an increasing or decreasing f on [lo, hi] by bisection."""
    flo = f(lo)
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        fm = f(mid)
        if (fm < 0) == (flo < 0):
            lo, flo = mid, fm
        else:
            hi = mid
    return 0.5 * (lo + hi)


def bubble_t(comps, x, p):
    return solve(lambda t: mix(x, [psat(c, t) for c in comps]) - p, 200.0, 460.0)


def dew_t(comps, y, p):
    return solve(lambda t: mix(y, [p / psat(c, t) for c in comps]) - 1.0, 200.0, 460.0)


def flash(comps, z, t, p):
    """Molar vapour fraction and phase compositions at t and p (Raoult's law)."""
    k = [psat(c, t) / p for c in comps]
    if mix(z, k) <= 1.0:
        return 0.0, list(z), [zi * ki for zi, ki in zip(z, k)]
    if sum(zi / ki for zi, ki in zip(z, k)) <= 1.0:
        return 1.0, [zi / ki for zi, ki in zip(z, k)], list(z)

    def rachford_rice(beta):
        return sum(zi * (ki - 1) / (1 + beta * (ki - 1)) for zi, ki in zip(z, k))
    beta = solve(lambda b: -rachford_rice(b), 0.0, 1.0)
    x = [zi / (1 + beta * (ki - 1)) for zi, ki in zip(z, k)]
    y = [ki * xi for ki, xi in zip(k, x)]
    return beta, x, y


def normalised(v):
    s = sum(v)
    return [e / s for e in v]


# ---------------------------------------------------------------- Hcurves

VAPOUR_PROPERTIES = ("MASSFLMX", "MWMX", "HMX", "RHOMX", "CPMX", "MUMX", "KMX")
LIQUID_PROPERTIES = ("MASSFLMX", "MWMX", "HMX", "RHOMX", "CPMX", "MUMX", "KMX", "SIGMAMX",
                     "PCMX")
TOTAL_PROPERTIES = ("MASSFLMX", "MASSVFRA", "MWMX", "HMX", "RHOMX", "CPMX")
MASS_BASIS = ("HMX", "RHOMX", "CPMX")
PROPERTY_KEY = dict(MWMX="mw", HMX="h", RHOMX="rho", CPMX="cp", MUMX="mu", KMX="k",
                    SIGMAMX="sigma", PCMX="pc")


def stream_point(comps, z, mass_flow, t, p, status):
    """One Hcurve point of a stream of feed mole fractions z: state and properties."""
    beta, x, y = flash(comps, z, t, p)
    if status == 2:            # dew point: all vapour, with its incipient liquid
        beta, y = 1.0, list(z)
        x = normalised([yi * p / psat(c, t) for yi, c in zip(y, comps)])
    elif status == 3:          # bubble point: all liquid, with its incipient vapour
        beta, x = 0.0, list(z)
        y = normalised([xi * psat(c, t) / p for xi, c in zip(x, comps)])
    mw_feed = molar_mass(comps, z)
    molar_flow = mass_flow / mw_feed * 1000.0   # mol/s
    vap = vapour_props(comps, y, t, p) if beta > 0 or status == 3 else None
    liq = liquid_props(comps, x, t) if beta < 1 or status == 2 else None
    if beta >= 1.0:
        vapour_mass = mass_flow
    else:
        vapour_mass = molar_flow * beta * molar_mass(comps, y) / 1000.0
    liquid_mass = mass_flow - vapour_mass
    total = dict(
        MASSFLMX=mass_flow,
        MASSVFRA=vapour_mass / mass_flow,
        MWMX=mw_feed,
        HMX=((vapour_mass * vap["h"] if vapour_mass else 0.0)
             + (liquid_mass * liq["h"] if liquid_mass else 0.0)) / mass_flow,
        RHOMX=mass_flow / ((vapour_mass / vap["rho"] if vapour_mass else 0.0)
                           + (liquid_mass / liq["rho"] if liquid_mass else 0.0)),
        CPMX=((vapour_mass * vap["cp"] if vapour_mass else 0.0)
              + (liquid_mass * liq["cp"] if liquid_mass else 0.0)) / mass_flow,
    )
    phases = dict(TOTAL=total)
    phases["VAPOR"] = dict(MASSFLMX=vapour_mass,
                           **{n: vap[PROPERTY_KEY[n]] if vap else MISSING
                              for n in VAPOUR_PROPERTIES if n != "MASSFLMX"})
    phases["LIQUID"] = dict(MASSFLMX=liquid_mass,
                            **{n: liq[PROPERTY_KEY[n]] if liq else MISSING
                               for n in LIQUID_PROPERTIES if n != "MASSFLMX"})
    return dict(t=t, p=p, vfrac=beta, status=status, enthalpy_flow=total["HMX"] * mass_flow,
                phases=phases)


def curve_from_points(points, phases, error_points=()):
    """The points member and the property profiles of an Hcurve."""
    h0 = points[0]["enthalpy_flow"]
    curve_points = dict(
        status=[1 if i in error_points else pt["status"] for i, pt in enumerate(points)],
        temperature=[MISSING if i in error_points else pt["t"] for i, pt in enumerate(points)],
        pressure=[pt["p"] for pt in points],
        vfrac=[MISSING if i in error_points else pt["vfrac"] for i, pt in enumerate(points)],
        duty=[pt["enthalpy_flow"] - h0 for pt in points],
    )
    properties = []
    for phase, names in phases:
        for name in names:
            entry = dict(name=name, phase=phase)
            if name in MASS_BASIS:
                entry["basis"] = "MASS"
            entry["values"] = [MISSING if i in error_points else pt["phases"][phase][name]
                               for i, pt in enumerate(points)]
            properties.append(entry)
    return curve_points, properties


SINGLE_LIQUID = (("TOTAL", TOTAL_PROPERTIES), ("LIQUID", LIQUID_PROPERTIES))
TWO_PHASE = (("TOTAL", TOTAL_PROPERTIES), ("VAPOR", VAPOUR_PROPERTIES),
             ("LIQUID", LIQUID_PROPERTIES))


def spread(a, b, n):
    """n values from a to b, both ends included."""
    return [a + (b - a) * i / (n - 1) for i in range(n)]


def hcurve(curve_id, kind, column, comps, z, mass_flow, temperatures, pressures, statuses,
           phases, error_points=(), with_properties=True):
    points = [stream_point(comps, z, mass_flow, t, p, s)
              for t, p, s in zip(temperatures, pressures, statuses)]
    curve_points, properties = curve_from_points(points, phases, error_points)
    curve = dict(id=curve_id, kind=kind)
    if column:
        curve["column"] = column
    curve["points"] = curve_points
    if with_properties:
        curve["properties"] = properties
    return curve


def liquid_curve(curve_id, comps, z, mass_flow, t_in, t_out, p_in, p_out, n, **kw):
    return hcurve(curve_id, "HCURVE", "", comps, z, mass_flow, spread(t_in, t_out, n),
                  spread(p_in, p_out, n), [0] * n, SINGLE_LIQUID, **kw)


def condensing_curve(curve_id, kind, column, comps, z, mass_flow, p, superheat, n_superheat,
                     n_inside, subcool, n_subcool):
    """Vapour cooled to its dew point, condensed to its bubble point and subcooled:
    n_superheat points above the dew point, n_inside between dew and bubble point,
    n_subcool below the bubble point."""
    td, tb = dew_t(comps, z, p), bubble_t(comps, z, p)
    temps = spread(td + superheat, td, n_superheat + 1)[:-1] if n_superheat else []
    statuses = [0] * len(temps)
    temps += spread(td, tb, n_inside + 2)
    statuses += [2] + [0] * n_inside + [3]
    if n_subcool:
        temps += spread(tb, tb - subcool, n_subcool + 1)[1:]
        statuses += [0] * n_subcool
    return hcurve(curve_id, kind, column, comps, z, mass_flow, temps, [p] * len(temps),
                  statuses, TWO_PHASE)


def vaporising_curve(curve_id, kind, column, comps, z, mass_flow, p, t_in, n_below,
                     vfrac_out, n_above, error_points=()):
    """Liquid heated from t_in (or from its bubble point when t_in is None) to its bubble
    point and partly vaporised, up to the vapour fraction vfrac_out."""
    tb = bubble_t(comps, z, p)
    t_out = solve(lambda t: flash(comps, z, t, p)[0] - vfrac_out, tb + 1e-6, dew_t(comps, z, p))
    temps = spread(t_in, tb, n_below + 1)[:-1] if t_in is not None else []
    statuses = [0] * len(temps) + [3] + [0] * n_above
    temps += spread(tb, t_out, n_above + 1)
    return hcurve(curve_id, kind, column, comps, z, mass_flow, temps, [p] * len(temps),
                  statuses, TWO_PHASE, error_points=error_points)


def two_liquid_curve(curve_id, mass_flow, water_mass_fraction, t_in, t_out, p, n):
    """Water and n-hexane as two liquid phases (they hardly dissolve in each other):
    the simulator has bulk results for the liquid's flow, enthalpy, density, heat
    capacity and conductivity, but viscosity and surface tension only per liquid
    phase: LIQUID1 the hydrocarbon, LIQUID2 the water."""
    temps = spread(t_in, t_out, n)
    w_water = water_mass_fraction
    w_hc = 1 - w_water
    statuses, pressures, duty = [], [], []
    profiles = {key: [] for key in (
        "TOTAL MASSFLMX", "TOTAL MASSVFRA", "TOTAL HMX", "TOTAL RHOMX", "TOTAL CPMX",
        "LIQUID MASSFLMX", "LIQUID HMX", "LIQUID RHOMX", "LIQUID CPMX", "LIQUID KMX",
        "LIQUID MUMX", "LIQUID1 MUMX", "LIQUID2 MUMX",
        "LIQUID SIGMAMX", "LIQUID1 SIGMAMX", "LIQUID2 SIGMAMX")}
    h_first = None
    for t in temps:
        hc, water = liquid_props([C6], [1.0], t), liquid_props([WATER], [1.0], t)
        h = w_hc * hc["h"] + w_water * water["h"]
        rho = 1 / (w_hc / hc["rho"] + w_water / water["rho"])
        cp = w_hc * hc["cp"] + w_water * water["cp"]
        k = w_hc * hc["k"] + w_water * water["k"]
        h_first = h if h_first is None else h_first
        statuses.append(0)
        pressures.append(p)
        duty.append((h - h_first) * mass_flow)
        for key, value in (("TOTAL MASSFLMX", mass_flow), ("TOTAL MASSVFRA", 0.0),
                           ("TOTAL HMX", h), ("TOTAL RHOMX", rho), ("TOTAL CPMX", cp),
                           ("LIQUID MASSFLMX", mass_flow), ("LIQUID HMX", h),
                           ("LIQUID RHOMX", rho), ("LIQUID CPMX", cp), ("LIQUID KMX", k),
                           ("LIQUID MUMX", MISSING), ("LIQUID1 MUMX", hc["mu"]),
                           ("LIQUID2 MUMX", water["mu"]), ("LIQUID SIGMAMX", MISSING),
                           ("LIQUID1 SIGMAMX", hc["sigma"]),
                           ("LIQUID2 SIGMAMX", water["sigma"])):
            profiles[key].append(value)
    properties = []
    for key, values in profiles.items():
        phase, name = key.split()
        entry = dict(name=name, phase=phase)
        if name in MASS_BASIS:
            entry["basis"] = "MASS"
        entry["values"] = values
        properties.append(entry)
    return dict(id=curve_id, kind="HCURVE",
                points=dict(status=statuses, temperature=temps, pressure=pressures,
                            vfrac=[0.0] * n, duty=duty),
                properties=properties)


def duty_of(curve):
    return curve["points"]["duty"][-1]


def make_run():
    hc = [C5, C6]
    feed = [0.5, 0.5]
    distillate = [0.97, 0.03]
    bottoms = [0.03, 0.97]
    side_draw = [0.6, 0.4]
    stripper = [0.25, 0.75]
    p_top, p_bottom = 2.0 * BAR, 2.3 * BAR
    t_reboiler = bubble_t(hc, bottoms, p_bottom)

    # Feed/bottoms interchanger: the bottoms, pumped to 5 bar, heat the feed; the
    # feed outlet temperature closes the heat balance.
    bottoms_flow, feed_flow = 6.8, 12.5
    hot = liquid_curve(1, hc, bottoms, bottoms_flow, t_reboiler, celsius(60.0), 5.0 * BAR,
                       5.0 * BAR, 8)
    t_feed_in = celsius(30.0)

    def feed_duty(t_out):
        cold = liquid_curve(2, hc, feed, feed_flow, t_feed_in, t_out, 7.0 * BAR, 7.0 * BAR, 2)
        return duty_of(cold) + duty_of(hot)
    t_feed_out = solve(feed_duty, t_feed_in + 1.0, t_reboiler - 5.0)
    cold = liquid_curve(2, hc, feed, feed_flow, t_feed_in, t_feed_out, 7.0 * BAR, 7.0 * BAR, 16)

    blocks = [
        dict(id="E-101", model="HXCHG", hcurves=[hot, cold]),
        # Steam heater: the feed reaches its bubble point and is partly vaporised;
        # the flash of one point did not converge.
        dict(id="E-102", model="HEATER", hcurves=[
            vaporising_curve(1, "HCURVE", "", hc, feed, feed_flow, 6.5 * BAR, t_feed_out, 4,
                             0.25, 7, error_points=(8,))]),
        dict(id="P-101", model="PUMP"),
        dict(id="T-201", model="DISTRAVEX", hcurves=[
            condensing_curve(1, "CONDENSER", "COL1", hc, distillate, 17.2, p_top, 0.0, 0, 10,
                             0.0, 0),
            vaporising_curve(1, "REBOILER", "COL1", hc, bottoms, 41.0, p_bottom, None, 0, 0.35,
                             9),
            vaporising_curve(1, "STRIPPERREBOILER", "STRIP1", hc, stripper, 5.2, 2.2 * BAR,
                             None, 0, 0.3, 7),
        ]),
        # Side-draw condenser: desuperheating, condensing and subcooling.
        dict(id="E-103", model="HEATER", hcurves=[
            condensing_curve(1, "HCURVE", "", hc, side_draw, 3.4, 2.1 * BAR, 8.0, 3, 24, 8.0,
                             4)]),
        # Bottoms trim cooler, with the pressure drop of the cooler along the curve.
        dict(id="E-104", model="HEATER", hcurves=[
            liquid_curve(1, hc, bottoms, bottoms_flow, celsius(60.0), celsius(40.0), 4.8 * BAR,
                         4.3 * BAR, 7)]),
        # Distillate cooler, run without a property set.
        dict(id="E-105", model="HEATER", hcurves=[
            liquid_curve(1, hc, distillate, 5.7, celsius(55.0), celsius(38.0), 6.0 * BAR,
                         6.0 * BAR, 6, with_properties=False)]),
        # Cooler of the wash settler feed: hexane and wash water.
        dict(id="E-106", model="HEATER", hcurves=[
            two_liquid_curve(1, 4.0, 0.3, celsius(60.0), celsius(35.0), 3.0 * BAR, 8)]),
    ]
    return {
        "format": "velmorsim-summary",
        "version": 1,
        "run": {
            "release": "2026.1",
            "runid": "C5SPLIT",
            "date": "14-MAR-2026 09:30:00",
            "text": "C5/C6 splitter with feed preheat, base case",
        },
        "blocks": blocks,
    }


# ---------------------------------------------------------------- output

def number(value):
    if value is None:
        return "null"
    if isinstance(value, int):
        return str(value)
    text = format(value + 0.0, ".6g")
    return "0" if text == "-0" else text


def to_json(value, indent=0):
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(value, dict):
        items = [f'{inner}"{key}": {to_json(item, indent + 1)}' for key, item in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(v is None or isinstance(v, (int, float)) for v in value):
            return "[" + ", ".join(number(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + to_json(v, indent + 1) for v in value) + "\n" + pad + "]"
    if isinstance(value, str):
        return '"' + value + '"'
    return number(value)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "examples")
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "c5split.sum"), "w", encoding="utf-8", newline="\n") as f:
        f.write(to_json(make_run()) + "\n")
    with open(os.path.join(out_dir, "CURVEX.NAM"), "w", encoding="utf-8", newline="\n") as f:
        f.write("CURVEX name file: the runid is on the next line\nc5split\n")


if __name__ == "__main__":
    main()
