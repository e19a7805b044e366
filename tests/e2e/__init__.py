"""The end-to-end tests through the real executables (see README.md here)."""
