#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the same commands with two builds of the program and compares everything they leave behind.

Each case starts from the same fresh copy of a set-up (generated bench projects with the working
files kept or deleted, the demo installation, a project with unusual scene text), at the same path
for both builds, runs one `vpm process` or `vpm-ini` command, and records its exit status, standard
output and error, and the path, mode, size and MD5 of every file under the set-up (project, editor,
game and settings folders). The records of the two builds must be identical: a change meant to move
code without changing results shows here what it changed.

Usage: scripts/compare-runs.py OLD NEW [--only SUBSTRING] [--keep DIR]
  OLD, NEW   a build folder (holding app/vpm) or a folder holding vpm, vpm-ini and makecmp.exe
  --only     run only the cases whose name contains SUBSTRING
  --keep     leave the records of differing cases in DIR
The projects are made with NEW's bench_project and vpm-demo (or OLD's when NEW has none). Exit
status 0 when every case matches, 1 when one differs, 2 on a usage or set-up error.
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

FULL_OPTIONS = ["--fog", "10,20,30", "--ambient", "128", "--sun-color", "250,200,150", "--sun", "123.4,30",
                "--crowd", "on"]


def tool(folder, name):
    """The program `name` of a build folder or a plain folder of programs, or None."""
    sub = {"vpm": "app", "makecmp.exe": "app", "vpm-ini": "tools/vpm-ini", "vpm-demo": "tools/demo",
           "bench_project": "bench"}[name]
    for path in (os.path.join(folder, sub, name), os.path.join(folder, name)):
        if os.path.isfile(path):
            return path
    return None


def environment(work):
    env = {k: v for k, v in os.environ.items() if k not in ("WINEPREFIX", "VPM_PREFIX")}
    env.update(HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "home", ".local", "share"), LC_ALL="C.UTF-8", TZ="UTC")
    return env


def run(cmd, env, cwd):
    r = subprocess.run(cmd, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    return r.returncode, r.stdout, r.stderr


# --- set-ups: each makes its files under `work` and returns the names the cases use -----------

def bench_setup(keep):
    def make(tools, work):
        args = [tools["bench_project"], work] + (["--keep-temporaries"] if keep else []) + ["1000", "200"]
        rc, out, err = run(args, environment(work), work)
        if rc:
            raise RuntimeError(f"bench_project failed: {err.decode()}")
        return {"prj1000": f"{work}/Bench1000/Bench1000.prj", "prj200": f"{work}/Bench200/Bench200.prj",
                "scn200": f"{work}/Bench200/Bench200.scn"}
    return make


def demo_setup(tools, work):
    os.makedirs(os.path.join(work, "home"), exist_ok=True)
    rc, out, err = run([tools["vpm-demo"]], environment(work), work)
    if rc:
        raise RuntimeError(f"vpm-demo failed: {err.decode()}")
    track = os.path.join(work, "home/.local/share/Velloran Project Manager/Demo/Tracks/DemoTrack")
    return {"prj": f"{track}/DemoTrack.prj", "scn": f"{track}/DemoTrack.scn", "ini": f"{track}/DemoTrack.ini"}


def unusual_scene(text, without_slt):
    """Scene text a hand or another tool may leave: names and keys in other letter cases, spaces
    around '=', comments, blank lines and lines without '=' inside a section, a model section twice,
    a model that is not an SLT; `without_slt`: also a model without an SLT and LF-only line ends in
    a stretch (opening refuses both)."""
    def section(n):
        start = text.index(f"[Model{n}]\r\n")
        end = text.index("[Model", start + 1)
        return start, end

    def edit(n, change):
        nonlocal text
        start, end = section(n)
        text = text[:start] + change(text[start:end]) + text[end:]

    edit(3, lambda s: s.replace("SLT=", "slt=").replace("Position=", "POSITION="))
    edit(4, lambda s: s.replace("[Model4]", "[model4]"))
    edit(6, lambda s: s.replace("SLT=", "SLT = ").replace(".slt\r\n", ".slt  \r\n"))
    edit(8, lambda s: s.replace("Scale=", ";a note\r\n\r\nnot a key\r\nScale="))
    if without_slt:
        edit(9, lambda s: s.replace("SLT=Obj9.slt\r\n", ""))
    edit(11, lambda s: s.replace("Obj11.slt", "Hay.x"))
    edit(12, lambda s: s.replace("Obj12.slt", "Obj12.SLT"))
    edit(13, lambda s: s + "[Model13]\r\nSLT=Second13.slt\r\nAlpha=0.500000\r\n")
    edit(14, lambda s: s.replace("SoundResourceFile=", "soundresourcefile="))
    if without_slt:
        for n in range(20, 26):
            edit(n, lambda s: s.replace("\r\n", "\n"))
    edit(27, lambda s: s.replace("SLT=Obj27.slt\r\n", "SLT=Obj27.slt\r\nSLT=Other27.slt\r\n"))
    return text


def unusual_setup(without_slt):
    def make(tools, work):
        names = bench_setup(True)(tools, work)
        with open(names["scn200"], "rb") as f:
            text = f.read().decode("latin-1")
        with open(names["scn200"], "wb") as f:
            f.write(unusual_scene(text, without_slt).encode("latin-1"))
        names["sound200"] = names["scn200"][:-4] + "_Sound.ini"
        return names
    return make


def small_scene(text, models):
    """The bench scene cut to `models` models and 20 static sounds: a file small enough for the
    profile functions instead of the store of large files."""
    cut = text.find(f"[Model{models + 1}]\r\n")
    if cut >= 0:
        text = text[:cut]
    text = text.replace("NumberOfStaticModels=200", f"NumberOfStaticModels={models}")
    text = text[:text.index("[StaticSound21]")] + text[text.index("[StaticModels]"):]
    return text.replace("NumStaticSounds=300", "NumStaticSounds=20")


def more_unusual(text, large):
    """Spaces around keys and values, blank lines after a section, keys differing only in case, a
    tab-led comment, a line of only a value, a quoted SLT; `large`: a section of 70 KB, else a
    header left unclosed."""
    def edit(n, change):
        nonlocal text
        start = text.index(f"[Model{n}]\r\n")
        end = text.find("[Model", start + 1)
        end = len(text) if end < 0 else end
        text = text[:start] + change(text[start:end]) + text[end:]

    edit(30, lambda s: s.replace("SLT=", "  SLT  =   ").replace("\r\nPosition", "   \r\nPosition"))
    edit(31, lambda s: s + "\r\n\r\n   \r\n")
    edit(32, lambda s: s.replace("SLT=", "Slt=").replace("Position=", "Sound = 1\r\nSOUNDLOOPING=x\r\nPosition="))
    edit(33, lambda s: s.replace("\r\n", "\r\n\t; c\r\n", 1))
    edit(34, lambda s: s.replace("Position=", "=orphan\r\n" + ("" if large else "[broken line\r\n") + "Position="))
    edit(35, lambda s: s.replace("SLT=Obj35.slt", "SLT=\"Obj35.slt\""))
    if large:
        edit(5, lambda s: s + "".join(f"Note{i}=" + "x" * 30 + "\r\n" for i in range(2200)))
    return text


def small_unusual_setup(keep, models):
    def make(tools, work):
        names = bench_setup(keep)(tools, work)
        with open(names["scn200"], "rb") as f:
            text = f.read().decode("latin-1")
        text = more_unusual(unusual_scene(small_scene(text, models), False), models > 100)
        with open(names["scn200"], "wb") as f:
            f.write(text.encode("latin-1"))
        sound = names["scn200"][:-4] + "_Sound.ini"
        with open(sound, "rb") as f:
            text = f.read().decode("latin-1")
        text = text[:text.index("[StaticSound21]")] + text[text.index("[Model1]"):]
        with open(sound, "wb") as f:
            f.write(text.replace("NumStaticSounds=300", "NumStaticSounds=20").encode("latin-1"))
        return names
    return make


def no_sound_ini_setup(tools, work):
    names = bench_setup(True)(tools, work)
    os.remove(names["scn200"][:-4] + "_Sound.ini")
    return names


# --- cases: (name, set-up, command built from the names and the build's programs) ---------------

def process(prj, *options):
    return lambda n, t: [t["vpm"], "process", n[prj], *options]


def ini(*args):
    def command(n, t):
        return [t["vpm-ini"], *[n[a[1:]] if a.startswith("@") else a for a in args]]
    return command


SETUPS = {"bench-kept": bench_setup(True), "bench-deleted": bench_setup(False), "demo": demo_setup,
          "unusual": unusual_setup(False), "no-slt": unusual_setup(True),
          "no-sound-ini": no_sound_ini_setup, "small-unusual": small_unusual_setup(True, 60),
          "small-unusual-deleted": small_unusual_setup(False, 60), "mid-unusual": small_unusual_setup(True, 200)}

CASES = [
    ("bench-kept 1000 plain", "bench-kept", process("prj1000", "--no-textures")),
    ("bench-kept 1000 colours", "bench-kept", process("prj1000", "--no-textures", *FULL_OPTIONS)),
    ("bench-kept 200 animations", "bench-kept",
     process("prj200", "--no-textures", "--cube", "Terra02.cub", "--start-gate", "--30sec-man", "--update-prj")),
    ("bench-kept 200 read-only", "bench-kept",
     process("prj200", "--no-textures", "--hidef", "--read-only", "scn,ini,prj", "--crowd", "off")),
    ("bench-deleted 1000 colours", "bench-deleted", process("prj1000", "--no-textures", *FULL_OPTIONS)),
    ("unusual 200 plain", "unusual", process("prj200", "--no-textures")),
    ("unusual 200 colours", "unusual", process("prj200", "--no-textures", *FULL_OPTIONS, "--start-gate")),
    ("small-unusual 60 plain", "small-unusual", process("prj200", "--no-textures")),
    ("small-unusual 60 colours", "small-unusual",
     process("prj200", "--no-textures", *FULL_OPTIONS, "--start-gate", "--30sec-man")),
    ("small-unusual-deleted 60", "small-unusual-deleted", process("prj200", "--no-textures", *FULL_OPTIONS)),
    ("mid-unusual 200 plain", "mid-unusual", process("prj200", "--no-textures")),
    ("no-slt 200", "no-slt", process("prj200", "--no-textures")),
    ("no-sound-ini 200", "no-sound-ini", process("prj200", "--no-textures", *FULL_OPTIONS)),
    ("demo textured", "demo", process("prj")),
    ("demo plain", "demo", process("prj", "--no-textures", "--30sec-man")),
    ("demo bad value", "demo", process("prj", "--fog", "1,2")),
    ("vpm-ini names", "unusual", ini("names", "@scn200")),
    ("vpm-ini get", "unusual", ini("get", "@scn200", "Model3", "SLT")),
    ("vpm-ini section", "unusual", ini("section", "@scn200", "Model13")),
    ("vpm-ini set", "unusual", ini("set", "@scn200", "Model22", "SLT", "New.slt")),
    ("vpm-ini set store", "unusual", ini("--engine", "store", "set", "@scn200", "model4", "Alpha", "0.1")),
    ("vpm-ini delete", "unusual", ini("delete", "@sound200", "Model2")),
]


def record(work, rc, out, err):
    lines = [f"exit {rc}", "--- stdout", out.decode(errors="replace"), "--- stderr", err.decode(errors="replace"),
             "--- files"]
    for root, dirs, files in os.walk(work):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            st = os.lstat(path)
            if os.path.islink(path):
                digest = "link " + os.readlink(path)
            else:
                with open(path, "rb") as f:
                    digest = hashlib.md5(f.read()).hexdigest()
            lines.append(f"{os.path.relpath(path, work)} {oct(st.st_mode & 0o7777)} {st.st_size} {digest}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--only", default="")
    parser.add_argument("--keep")
    args = parser.parse_args()
    builds = {}
    for side in ("old", "new"):
        folder = os.path.abspath(getattr(args, side))
        builds[side] = {name: tool(folder, name) for name in ("vpm", "vpm-ini")}
        if not all(builds[side].values()):
            sys.exit(f"compare-runs: {folder} has no vpm or vpm-ini")
    makers = {name: tool(os.path.abspath(args.new), name) or tool(os.path.abspath(args.old), name) for name in ("bench_project", "vpm-demo")}
    if not all(makers.values()):
        sys.exit("compare-runs: neither build has bench_project and vpm-demo (build them first)")

    base = tempfile.mkdtemp(prefix="vpm-compare-")
    work = os.path.join(base, "work")
    pristine, names = {}, {}
    differing = 0
    try:
        for case, setup, command in CASES:
            if args.only not in case:
                continue
            if setup not in pristine:
                os.makedirs(work)
                names[setup] = SETUPS[setup](makers, work)
                pristine[setup] = os.path.join(base, "pristine-" + setup)
                shutil.move(work, pristine[setup])
            records = {}
            for side in ("old", "new"):
                shutil.copytree(pristine[setup], work, symlinks=True)
                rc, out, err = run(command(names[setup], builds[side]), environment(work), work)
                records[side] = record(work, rc, out, err)
                shutil.rmtree(work)
            same = records["old"] == records["new"]
            differing += not same
            status = records["old"].split("\n", 1)[0]
            print(f"{'same     ' if same else 'DIFFERENT'}  {case} ({status})", flush=True)
            if not same:
                old, new = records["old"].splitlines(), records["new"].splitlines()
                for line in [l for l in old if l not in new][:20]:
                    print(f"    old: {line}")
                for line in [l for l in new if l not in old][:20]:
                    print(f"    new: {line}")
                if args.keep:
                    os.makedirs(args.keep, exist_ok=True)
                    for side in ("old", "new"):
                        with open(os.path.join(args.keep, f"{case.replace(' ', '_')}.{side}"), "w") as f:
                            f.write(records[side])
    except (RuntimeError, OSError, subprocess.TimeoutExpired) as e:
        print(f"compare-runs: {e}", file=sys.stderr)
        return 2
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print(f"{differing} case(s) differ" if differing else "every case matches")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
