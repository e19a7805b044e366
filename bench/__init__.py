"""Benchmarks of the real executables; run from the repository's root as
`python3 -m bench.pacing` (or by the path bench/pacing.py)."""
