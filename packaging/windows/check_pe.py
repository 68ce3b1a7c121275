#!/usr/bin/env python3
"""Checks what Windows reads from a program file: its version resource, its
application manifest and the link time stamp.

    check_pe.py [--version V] [--timestamp T] [--installer] FILE.exe...

For each file: a version resource whose fixed part and strings give product
Kinetra, version V (as X.Y.0.0 in the fixed part, X.Y in the strings, when
given), the company, a description and the copyright; a manifest that declares
per-monitor DPI awareness (PerMonitorV2) and the supported Windows versions
through Windows 10 and 11. --timestamp T: the PE header's time stamp is T
(the commit's time), not the time of the build, so that two builds of one
commit give the same bytes. --installer: an NSIS
installer or uninstaller, whose manifest NSIS writes (per-monitor aware too).
Prints one line per file; exits 1 with the reasons when a file falls short.
"""

import struct
import sys
import xml.etree.ElementTree as ET

RT_VERSION, RT_MANIFEST = 16, 24
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
NEEDED_STRINGS = ("ProductName", "ProductVersion", "FileVersion", "CompanyName",
                  "FileDescription", "LegalCopyright")


class PE:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        (_, sections, self.timestamp, _, _, optional_size, _) = struct.unpack_from(
            "<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (112 if magic == 0x20B else 96)
        self.resource_rva, _ = struct.unpack_from("<II", data, directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            (vsize, vaddr, rawsize, rawptr) = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            self.sections.append((vaddr, max(vsize, rawsize), rawptr))

    def offset(self, rva):
        for vaddr, size, rawptr in self.sections:
            if vaddr <= rva < vaddr + size:
                return rawptr + rva - vaddr
        raise ValueError(f"RVA {rva:#x} in no section")

    def resources(self, type_id):
        """The data of every resource of one type, as bytes."""
        if not self.resource_rva:
            return []
        base = self.offset(self.resource_rva)

        def entries(directory):
            named, ids = struct.unpack_from("<HH", self.data, base + directory + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
                yield name, target

        def leaves(target):
            if target & 0x80000000:
                for _, below in entries(target & 0x7FFFFFFF):
                    yield from leaves(below)
            else:
                rva, size = struct.unpack_from("<II", self.data, base + target)
                yield self.data[self.offset(rva):self.offset(rva) + size]

        found = []
        for name, target in entries(0):
            if not name & 0x80000000 and name == type_id:
                found += list(leaves(target))
        return found


def version_info(block):
    """The fixed file version and the strings of a VS_VERSIONINFO resource."""
    strings = {}
    fixed = None

    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", block, at)
        end = at + length
        key_end = at + 6
        while block[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = block[at + 6:key_end].decode("utf-16-le")
        value = (key_end + 2 + 3) & ~3
        return key, value, value_length, kind, end

    def walk(at, depth, parent):
        nonlocal fixed
        key, value, value_length, kind, end = node(at)
        end = min(end, len(block))
        # A binary value's length is in bytes, a text's in characters.
        child = (value + (value_length if kind == 0 else 2 * value_length) + 3) & ~3
        if key == "VS_VERSION_INFO":
            signature, _, ms, ls = struct.unpack_from("<IIII", block, value)
            if signature == 0xFEEF04BD:
                fixed = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        elif parent == "table":  # a String: its value, UTF-16, in characters
            text = block[value:value + 2 * value_length].decode("utf-16-le")
            strings[key] = text.rstrip("\0")
            return end
        role = "table" if depth == 2 and parent == "StringFileInfo" else key
        while child + 6 <= end:
            child = (walk(child, depth + 1, role) + 3) & ~3
        return end

    walk(0, 0, None)
    return fixed, strings


def check(path, version, timestamp, installer):
    faults = []
    with open(path, "rb") as f:
        pe = PE(f.read())
    if timestamp is not None and pe.timestamp != timestamp:
        faults.append(f"the PE time stamp is {pe.timestamp}, not {timestamp}")
    versions = pe.resources(RT_VERSION)
    if not versions:
        faults.append("no version resource")
    else:
        fixed, strings = version_info(versions[0])
        for key in NEEDED_STRINGS:
            if not strings.get(key):
                faults.append(f"the version resource has no {key}")
        if strings.get("ProductName", "Kinetra").find("Kinetra") < 0:
            faults.append(f"the product is {strings['ProductName']!r}")
        if version:
            parts = tuple(int(p) for p in version.split(".")) + (0, 0, 0, 0)
            if fixed != parts[:4]:
                faults.append(f"the fixed file version is {fixed}, not {parts[:4]}")
            for key in ("ProductVersion", "FileVersion"):
                if not strings.get(key, "").startswith(version):
                    faults.append(f"{key} is {strings.get(key)!r}, not {version}")
    manifests = pe.resources(RT_MANIFEST)
    if not manifests:
        faults.append("no application manifest")
    else:
        root = ET.fromstring(manifests[0])
        settings = {el.tag.split("}")[1]: (el.text or "").strip() for el in root.iter()
                    if "}" in el.tag}
        oses = [el.get("Id", "").lower() for el in root.iter() if el.tag.endswith("}supportedOS")]
        if "PerMonitorV2" not in settings.get("dpiAwareness", ""):
            faults.append("the manifest declares no per-monitor DPI awareness (PerMonitorV2)")
        if "pm" not in settings.get("dpiAware", "").lower() and not installer:
            faults.append("the manifest's dpiAware is not per monitor (true/pm)")
        if WINDOWS_10 not in oses:
            faults.append("the manifest names no Windows 10 and 11 among its supported systems")
    print(f"check_pe: {path}: " + ("; ".join(faults) if faults else
                                   "version resource, manifest" +
                                   (", the commit's time stamp" if timestamp is not None else "")))
    return not faults


def main(argv):
    version, timestamp, installer, files = None, None, False, []
    args = iter(argv)
    for arg in args:
        if arg == "--version":
            version = next(args)
        elif arg == "--timestamp":
            timestamp = int(next(args))
        elif arg == "--installer":
            installer = True
        else:
            files.append(arg)
    ok = all([check(f, version, timestamp, installer) for f in files])
    return 0 if ok and files else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
