"""The reliability tests' table of awkward ROM names: names that a shell, a quoting rule or a
text decoder would mangle, as bytes, with the system each belongs to and the order the file
list shows them in. The window tests of both systems double-click them (window_names_test.py
here, tests/windows/e2e); file_names_test.cpp starts the same kinds of names from the core.
Standard library only."""

# The systems' extensions: the filters 1 to 5.
EXTENSIONS = [".sms", ".gg", ".sg", ".sc", ".rom"]

# Per system at most 15 names, so every row of its list is in sight without scrolling.
NAMES = [
    b"Sonic  the  Hedgehog.sms", b" Leading Blank.gg", b"   Three Leading.sg",
    b"Trailing Blank .sc", b"Trailing Blanks   .rom", b"It's Alive.gg", b'Say "Hi".sg',
    b"$HOME and ${PATH}.sc", b"`id` $(id).rom", b"back\\slash\\.sms", b"Tom & Jerry.gg",
    b"semi;colon;*.sms.sg", b"pipe | tee.sc", b"(paren.rom", b"paren).sms", b"[Japan] [!].gg",
    b"bracket].sg", b"100% %PATH% %s.sc", b"Wow!!.rom", b"^caret^.sms", b"a=b==c.gg",
    b"one,two,.sg", b"star*.sc", b"what?.rom", b"~tilde~.sms", b"#hash #.gg", b"-res 1.sg",
    b"--help.sc", b"-.rom", b"Sonic\xc2\xb2.sms", b"\xc2\xbd Life.gg", b"Pok\xc3\xa9mon.sg",
    b"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.sc", b"caf\xe9 Latin-1.rom", b"\xff\xfe.sms",
    b"\xc0\xaf overlong slash.gg", b"\x80\x80 lone continuation.sg", b"\xed\xa0\x80 surrogate.sc",
    b"cut \xe6\x97.rom", b"tab\there.sms", b"new\nline.gg", b"\x1b[31mescape.sg",
    b"L" * 251 + b".sms", b"LOUD.SMS", b"Mixed.Gg", b"game.gg.sms", b"name..sc", b"Twin.rom",
    b"Twin.ROM",
]


def system_of(name):
    """The filter (1 to 5) whose system the name's extension belongs to."""
    lowered = name.lower()
    for k, extension in enumerate(EXTENSIONS, start=1):
        if lowered.endswith(extension.encode()):
            return k
    raise ValueError(name)


def ascii_lower(name):
    """The name with ASCII letters lowered and every other byte kept."""
    return bytes(b + 32 if 65 <= b <= 90 else b for b in name)


def list_order(names):
    """The file list's order: ASCII letters ignoring case, ties broken by the bytes."""
    return sorted(names, key=lambda n: (ascii_lower(n), n))
