"""The main window's table of controls and the windows' constants, as the build wrote them from
the program's own table (VODAVAV_WINDOW_LAYOUT names the file), so that the tests find a control
where the program puts it."""

import json
import os


class WindowLayout:
    def __init__(self, path=None):
        with open(path or os.environ["VODAVAV_WINDOW_LAYOUT"]) as f:
            data = json.load(f)
        self.main = data["main"]
        self.splash = data["splash"]
        self.icon_sides = data["iconSides"]
        self.setting_count = data["settingCount"]
        self.controls = {c["name"]: c for c in data["controls"]}

    def bounds(self, name):
        """Left, top, width and height of a control inside the main window's client area."""
        control = self.controls[name]
        left, top, width, height = control["bounds"]
        parent = control["parent"]
        while parent != self.main["name"]:
            control = self.controls[parent]
            left += control["bounds"][0]
            top += control["bounds"][1]
            parent = control["parent"]
        return left, top, width, height

    def centre(self, name):
        left, top, width, height = self.bounds(name)
        return (left + width // 2, top + height // 2)

    def file_entry(self, row):
        """The file list's row, a little in from its left end and halfway down."""
        left, top, _, _ = self.bounds("fileListBox")
        height = self.main["fileEntryHeight"]
        return (left + 40, top + 1 + height * row + height // 2)
