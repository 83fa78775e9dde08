"""Getting what the comparison runs (the peers, a release torvane) and naming
it in the report, so that a table says what produced it.
"""

import os
import shutil
import subprocess
import time

# Command -> the Debian package that provides it.
PEERS = {"dialog": "dialog", "whiptail": "whiptail", "less": "less"}
# Besides the peers: the launcher turns into `sleep` (see pty_driver.LAUNCHER).
REQUIRED_COMMANDS = tuple(PEERS) + ("sleep",)


def as_root(command):
    if os.geteuid() == 0:
        return command
    if shutil.which("sudo") is None:
        raise RuntimeError("not root and no sudo to run: %s" % " ".join(command))
    return ["sudo"] + command


def install_peers():
    """Installs the missing peers with apt-get, updating its lists only when
    the first attempt fails."""
    missing = sorted({package for command, package in PEERS.items() if shutil.which(command) is None})
    if not missing:
        return
    print("installing %s" % " ".join(missing), flush=True)
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    install = as_root(["apt-get", "install", "-y"] + missing)
    if subprocess.call(install, env=environment, stdout=subprocess.DEVNULL) != 0:
        subprocess.check_call(as_root(["apt-get", "update"]), env=environment, stdout=subprocess.DEVNULL)
        subprocess.check_call(install, env=environment, stdout=subprocess.DEVNULL)


def require_commands(skip):
    """Raises RuntimeError for the first command needed and not installed."""
    for command in REQUIRED_COMMANDS:
        if shutil.which(command) is None and command not in skip:
            raise RuntimeError("%s is not installed" % command)


def build_torvane(source, jobs):
    """Builds torvane with the release preset in the checkout `source`; returns its path."""
    print("building torvane (release preset)", flush=True)
    quiet = {"stdout": subprocess.DEVNULL}
    subprocess.check_call(["cmake", "--preset", "release"], cwd=source, **quiet)
    subprocess.check_call(["cmake", "--build", "--preset", "release", "--target", "torvane", "-j", str(jobs)],
                          cwd=source, **quiet)
    return os.path.join(source, "build", "release", "tools", "torvane", "torvane")


def machine_description():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            for line in cpuinfo:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d CPUs (nproc), Linux %s, %s" % (model, os.cpu_count() or 0, os.uname().release,
                                                   time.strftime("%Y-%m-%d"))


def versions():
    """The installed peers' package versions, as dpkg reports them."""
    found = []
    for package in PEERS.values():
        try:
            text = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package],
                                  capture_output=True, text=True).stdout.strip()
        except OSError:
            text = ""
        found.append("%s %s" % (package, text or "?"))
    return ", ".join(found)
