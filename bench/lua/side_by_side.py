#!/usr/bin/env python3
"""Times the interpreter of two commits side by side.

Builds bench_lua (Release) for a base commit and for the work tree, each into its own folder, then
runs the two programs alternately and prints, per workload, the best time of each side over the
rounds, their ratio (base / new: above 1 means the work tree is faster) and the geometric mean of
the ratios. Absolute times drift on a shared machine; ratios taken in one run do not, and the best
of several rounds is the time least disturbed by other work on the machine.

Both sides run the work tree's workload list: the base commit's interpreter is built with the
current lua_bench.cpp, so workloads added since the base are timed on both.

    bench/lua/side_by_side.py BASE_COMMIT [--rounds N]
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BENCH_SOURCE = os.path.join("bench", "lua", "lua_bench.cpp")
LINE = re.compile(r"^(.*?)\s+([0-9.]+) ms$")


def run(cmd, **kw):
    subprocess.run(cmd, check=True, **kw)


def build(source_dir, build_dir):
    run(["cmake", "-S", source_dir, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"],
        stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build_dir, "--target", "bench_lua"], stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "bin", "bench_lua")


def build_base(commit):
    sha = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", commit], check=True,
                         capture_output=True, text=True).stdout.strip()
    top = os.path.join(ROOT, "build", "bench-base-" + sha)
    source = os.path.join(top, "src")
    if not os.path.isdir(source):
        os.makedirs(source)
        archive = subprocess.run(["git", "-C", ROOT, "archive", sha], check=True, capture_output=True).stdout
        subprocess.run(["tar", "-x", "-C", source], input=archive, check=True)
    shutil.copyfile(os.path.join(ROOT, BENCH_SOURCE), os.path.join(source, BENCH_SOURCE))
    return sha, build(source, os.path.join(top, "build"))


def times(program):
    out = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    result = {}
    for line in out.splitlines():
        m = LINE.match(line.strip())
        if m:
            result[m.group(1).strip()] = float(m.group(2))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("base", help="commit to compare against")
    parser.add_argument("--rounds", type=int, default=9, help="runs of each side (default 9)")
    args = parser.parse_args()

    sha, base = build_base(args.base)
    new = build(ROOT, os.path.join(ROOT, "build", "bench-new"))

    samples = {"base": {}, "new": {}}
    order = []
    for r in range(args.rounds):
        sides = [("base", base), ("new", new)] if r % 2 == 0 else [("new", new), ("base", base)]
        for side, program in sides:
            for name, ms in times(program).items():
                if name not in order:
                    order.append(name)
                samples[side].setdefault(name, []).append(ms)
        print("round %d of %d done" % (r + 1, args.rounds), file=sys.stderr)

    print("%-24s %10s %10s %7s" % ("workload (best ms)", "base", "new", "ratio"))
    ratios = []
    slower = []
    for name in order:
        b = min(samples["base"][name])
        n = min(samples["new"][name])
        ratio = b / n
        ratios.append(ratio)
        if ratio < 1:
            slower.append(name)
        print("%-24s %10.1f %10.1f %7.2f" % (name, b, n, ratio))
    geomean = math.exp(sum(math.log(r) for r in ratios) / len(ratios))
    print("geometric mean of the ratios (base %s / work tree): %.2f over %d rounds" % (sha, geomean, args.rounds))
    if slower:
        print("slower than the base: " + ", ".join(slower))


if __name__ == "__main__":
    main()
