"""scripts/balance and scripts/tune with --hosts: the plays go over ssh to
localhost through GNU parallel and come back as the same raw lines and the
same table as the plays run here.

Starts an sshd of its own on a free high port with temporary keys; where
none can be started (no sshd, ssh or parallel, or sshd refuses to run) it
skips, saying why (exit code 77, which ctest counts as skipped).

  python3 tests/tools/remote_plays_test.py --program build/debug/logjam
"""

import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SKIP = 77
MADE = []  # folders this test made outside its own


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIP)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_sshd(work):
    """An sshd on localhost taking one temporary key; (process, ssh config path)."""
    sshd = shutil.which("sshd") or ("/usr/sbin/sshd" if os.path.exists("/usr/sbin/sshd") else None)
    for tool, path in (("sshd (openssh-server)", sshd), ("ssh", shutil.which("ssh")), ("ssh-keygen", shutil.which("ssh-keygen")),
                       ("GNU parallel", shutil.which("parallel"))):
        if not path:
            skip(f"{tool} is not installed")
    for name in ("host_key", "user_key"):
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(work, name)], check=True)
    shutil.copy(os.path.join(work, "user_key.pub"), os.path.join(work, "authorized_keys"))
    # sshd wants its privilege separation folder; as root it may be made
    # (and is removed again at the end).
    if not os.path.isdir("/run/sshd"):
        try:
            os.makedirs("/run/sshd", mode=0o755)
            MADE.append("/run/sshd")
        except OSError as e:
            skip(f"sshd needs /run/sshd, which cannot be made here ({e.strerror})")
    port = free_port()
    config = os.path.join(work, "sshd_config")
    with open(config, "w") as f:
        f.write(f"""Port {port}
ListenAddress 127.0.0.1
HostKey {work}/host_key
AuthorizedKeysFile {work}/authorized_keys
PidFile {work}/sshd.pid
StrictModes no
PasswordAuthentication no
KbdInteractiveAuthentication no
PubkeyAuthentication yes
PermitRootLogin prohibit-password
UsePAM no
LogLevel VERBOSE
""")
    log = open(os.path.join(work, "sshd.log"), "w")
    proc = subprocess.Popen([sshd, "-D", "-e", "-f", config], stdout=log, stderr=subprocess.STDOUT)
    client = os.path.join(work, "ssh_config")
    with open(client, "w") as f:
        for alias in ("logjam-a", "logjam-b"):
            f.write(f"""Host {alias}
  HostName 127.0.0.1
  Port {port}
  User {os.environ.get("USER") or subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip()}
  IdentityFile {work}/user_key
  IdentitiesOnly yes
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  LogLevel ERROR
  BatchMode yes
""")
    for _ in range(50):
        if proc.poll() is not None:
            break
        done = subprocess.run(["ssh", "-F", client, "logjam-a", "true"], capture_output=True, text=True)
        if done.returncode == 0:
            return proc, client
        time.sleep(0.2)
    proc.kill()
    log.close()
    skip("no ssh server could be started on localhost: " + open(os.path.join(work, "sshd.log")).read().strip()[-400:])


def run(args):
    done = subprocess.run(args, cwd=ROOT, capture_output=True, text=True, timeout=1800)
    if done.returncode != 0:
        print(f"FAILED: {' '.join(args)} exited {done.returncode}:\n{done.stderr[-2000:]}")
        sys.exit(1)
    return done.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    program = os.path.abspath(parser.parse_args().program)
    work = tempfile.mkdtemp(prefix="logjam-hosts-")
    proc = None
    failures = []
    try:
        proc, client = start_sshd(work)
        hosts = os.path.join(work, "hosts")
        with open(hosts, "w") as f:
            # Two logins, as two machines would be; the count before '/' is the plays at once.
            f.write(f"# two logins to this machine\n2/ssh -F {client} logjam-a\n1/ssh -F {client} logjam-b\n")

        common = [sys.executable, "scripts/balance", "--program", program, "--templates", "Level 01", "--seeds", "2",
                  "--numbers", "2", "--number-seeds", "1", "--profiles", "casual"]
        here, there = os.path.join(work, "here"), os.path.join(work, "there")
        table_here = run(common + ["--out", here])
        table_there = run(common + ["--out", there, "--hosts", hosts])
        raw_here = sorted(open(os.path.join(here, "raw.jsonl")).read().splitlines())
        raw_there = sorted(open(os.path.join(there, "raw.jsonl")).read().splitlines())
        if len(raw_here) != 4:
            failures.append(f"balance here wrote {len(raw_here)} raw lines, not 4")
        if raw_here != raw_there:
            failures.append("balance: the raw lines over ssh differ from those played here:\n"
                            + "\n".join(raw_here) + "\n--- over ssh:\n" + "\n".join(raw_there))
        if table_here != table_there:
            failures.append("balance: the tables differ:\n" + table_here + "\n--- over ssh:\n" + table_there)

        # A band level 1 cannot be in makes tune play edited templates: over
        # ssh they travel in the command line.
        tune = [sys.executable, "scripts/tune", "level_01", "--band", "0-5", "--seeds", "2", "--steps", "1",
                "--program", program]
        tune_here = run(tune)
        tune_there = run(tune + ["--hosts", hosts])
        # d = sqrt(1 x 2.5): the first harder setting tried, an edited template.
        if "1.58: " not in tune_here:
            failures.append("tune played no edited template:\n" + tune_here)
        if tune_here != tune_there:
            failures.append("tune: the table over ssh differs:\n" + tune_here + "\n--- over ssh:\n" + tune_there)
    finally:
        if proc:
            proc.terminate()
            proc.wait()
        for folder in MADE:
            try:
                os.rmdir(folder)
            except OSError:
                pass
    logins = open(os.path.join(work, "sshd.log")).read().count("Accepted publickey")
    # One check of the server by this test; every other login carried plays.
    if logins < 3:
        failures.append(f"sshd accepted {logins} logins: the plays did not go over ssh")
    shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("FAILED:\n" + "\n\n".join(failures))
        sys.exit(1)
    print(f"balance and tune over ssh: the same lines and tables ({logins} ssh logins)")


if __name__ == "__main__":
    main()
