"""For a script of the repository started by its path: runs it again as
the module of its package, from the repository's root, where it imports
the drivers the way the tests do. Standard library only, so that a script
can load this file by its path before its package can be imported."""

import os
import sys


def run_as_module(module, root, path_options):
    """Never returns. The paths given in the options named (as "--x=path"
    or "--x path") and in TQ_BUILD_DIR are made absolute first, so that
    they name what they named."""
    argv = []
    path_next = False
    for arg in sys.argv[1:]:
        if path_next:
            arg = os.path.abspath(arg)
        else:
            for option in path_options:
                if arg.startswith(option + "="):
                    arg = option + "=" + os.path.abspath(arg[len(option) + 1:])
        path_next = arg in path_options
        argv.append(arg)
    if os.environ.get("TQ_BUILD_DIR"):
        os.environ["TQ_BUILD_DIR"] = os.path.abspath(os.environ["TQ_BUILD_DIR"])
    os.chdir(root)
    os.execv(sys.executable, [sys.executable, "-m", module] + argv)
