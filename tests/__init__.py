"""The game's tests. The Python ones form packages run from the
repository's root: `python3 -m unittest tests.e2e.test_linux_pty`,
`python3 -m unittest tests.web.test_page`."""
