"""Headless plays fanned out over ssh with GNU parallel (Debian's `parallel`).

scripts/balance and scripts/tune take `--hosts FILE`: FILE is a GNU parallel
sshloginfile, one login a line (`server`, `8/user@server`, `4/ssh -p 2222
server`; `:` is this machine; `#` starts a comment). Every host needs the same
checkout at the same path as this machine, built (the program and the
assets folder the plays name), and a POSIX shell with mktemp and base64; the
plays' preference files and tuned templates travel inside the command lines,
so nothing else has to be shared. parallel runs as many plays at once on a
host as it has cores (or the count before the '/').

Each play is a dict:
  args   the program's command line; "{prefs}" in it stands for a temporary
         preference file holding `prefs`
  prefs  the preference file's text (only when args name "{prefs}")
  assets optional (folder, {path: text}): the plays read a temporary copy of
         folder with those files written over it; "{assets}" in args names it
and comes back as (stdout, stderr) text, exactly as a local run writes them.
"""

import base64
import os
import shlex
import shutil
import subprocess
import sys


def read_hosts(path):
    """The logins of a hosts file; exits naming the file when it has none."""
    try:
        with open(path, encoding="utf-8") as f:
            logins = [l.strip() for l in f if l.strip() and not l.strip().startswith("#")]
    except OSError as e:
        sys.exit(f"--hosts: cannot read {path}: {e.strerror}")
    if not logins:
        sys.exit(f"--hosts: {path} names no host (one ssh login a line)")
    return logins


def _b64(text):
    return base64.b64encode(text.encode("utf-8")).decode("ascii")


def shell_command(play):
    """One line of POSIX shell that runs the play on whichever host gets it
    and prints its standard output and error as two base64 words."""
    steps = ['o=$(mktemp)', 'e=$(mktemp)']
    args = list(play["args"])
    cleanup = ['rm -f "$o" "$e"']
    if any("{prefs}" in a for a in args):
        steps += ['p=$(mktemp)', f'printf %s {_b64(play.get("prefs", ""))} | base64 -d > "$p"']
        cleanup.append('rm -f "$p"')
    if play.get("assets"):
        folder, files = play["assets"]
        steps += ['a=$(mktemp -d)', f'cp -R {shlex.quote(folder)}/. "$a"']
        for path, text in sorted(files.items()):
            steps.append(f'printf %s {_b64(text)} | base64 -d > "$a"/{shlex.quote(path)}')
        cleanup.append('rm -rf "$a"')
    words = []
    for a in args:
        quoted = shlex.quote(a)
        # The placeholders become the shell's variables, outside the quotes.
        quoted = quoted.replace("{prefs}", "'\"$p\"'").replace("{assets}", "'\"$a\"'")
        words.append(quoted)
    run = " ".join(words) + ' >"$o" 2>"$e"'
    report = 'printf "%s %s\\n" "$(base64 -w0 <"$o")" "$(base64 -w0 <"$e")"'
    return " && ".join(steps) + "; " + run + "; " + report + "; " + "; ".join(cleanup)


def need_parallel():
    if not shutil.which("parallel"):
        sys.exit("--hosts needs GNU parallel (Debian's package `parallel`; scripts/install-deps installs it)")


def run(hosts_file, plays, progress=None, ssh=None):
    """Runs every play over the hosts; yields (index, stdout, stderr) as the
    plays end. `progress(done, total)` is called after each. `ssh` replaces
    the ssh command parallel uses (a test's own configuration)."""
    need_parallel()
    read_hosts(hosts_file)
    command = ["parallel", "--will-cite", "--sshloginfile", hosts_file, "--tagstring", "{#}", "--halt", "never"]
    if ssh:
        command += ["--ssh", ssh]
    lines = "".join(shell_command(p) + "\n" for p in plays)
    proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # The commands go in from a thread of their own: parallel may start
    # writing results before it has read them all.
    import threading

    feeder = threading.Thread(target=lambda: (proc.stdin.write(lines), proc.stdin.close()))
    feeder.start()
    errors = []
    reader = threading.Thread(target=lambda: errors.append(proc.stderr.read()))
    reader.start()
    done = 0
    seen = set()
    for line in proc.stdout:
        tag, _, rest = line.rstrip("\n").partition("\t")
        words = rest.split(" ")
        if not tag.isdigit() or len(words) != 2:
            continue
        index = int(tag) - 1
        seen.add(index)
        done += 1
        if progress:
            progress(done, len(plays))
        yield index, base64.b64decode(words[0]).decode("utf-8", "replace"), base64.b64decode(words[1]).decode(
            "utf-8", "replace"
        )
    feeder.join()
    proc.wait()
    reader.join()
    missing = [i for i in range(len(plays)) if i not in seen]
    if missing:
        detail = "".join(errors).strip()[-800:]
        sys.exit(
            f"--hosts: {len(missing)} of {len(plays)} plays brought back nothing (an unreachable host, or no "
            f"checkout at {os.path.dirname(os.path.dirname(os.path.abspath(__file__)))} there)"
            + (f":\n{detail}" if detail else "")
        )
