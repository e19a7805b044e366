"""The web build's page in headless Chromium."""
