#!/usr/bin/env python3
"""Plants each kind of include the layering check must refuse in a small tree of its own and
runs the check on it: the clean tree passes, each planted include fails with its own line."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().with_name("check_layering.py")

CLEAN_TREE = {
    "CMakeLists.txt": "set(ORLIMO_COMPONENTS\n    serialization\n    model\n    storage\n    server\n)\n",
    "serialization/src/ArgList.h": "#pragma once\n",
    "serialization/src/impl/ArgCodec.h": "#pragma once\n",
    "model/users_rooms/src/User.h": '#include "serialization/src/ArgList.h"\n',
    "model/text_messages/src/TextMessage.h": '#include "model/users_rooms/src/User.h"\n',
    "model/users_rooms/tests/UserTest.cpp": '#include "test_support/src/WaitUntil.h"\n',
    "storage/src/Storage.h": "#include <QString>\n#include <memory>\n",
    "server/statistics.cmake": "list(APPEND SERVER_BASE_SOURCES\n    src/Statistician.cpp\n    src/Statistician.h\n)\n",
    "server/src/Statistician.h": '#include "model/users_rooms/src/User.h"\n',
    "server/src/Statistician.cpp": '#include "server/src/Statistician.h"\n',
    "server/tcp_connection/src/TcpConnection.h": '#include "server/src/Statistician.h"\n',
    "server/udp_datagram_processor/src/UdpRelay.h": '#include "server/tcp_connection/src/TcpConnection.h"\n',
    "server/src/Server.h": '#include "server/udp_datagram_processor/src/UdpRelay.h"\n',
    "server/tests/ServerFixture.h": '#include "server/src/Server.h"\n',
    "test_support/src/WaitUntil.h": "#pragma once\n",
    "tools/load/LoadRun.cpp": '#include "server/src/Server.h"\n',
}

# (what is planted, the including file, its include line, a text the failure line holds)
PLANTED = [
    ("a component that comes later", "model/users_rooms/src/Room.h",
     '#include "storage/src/Storage.h"', "which comes after model"),
    ("another component's implementation", "storage/src/Dao.cpp",
     '#include "serialization/src/impl/ArgCodec.h"', "inside serialization's implementation"),
    ("a tool", "storage/src/Dao.cpp", '#include "tools/load/LoadRun.cpp"', "stands above every component"),
    ("a project header in angle brackets", "storage/src/Dao.cpp",
     "#include <serialization/src/ArgList.h>", "in angle brackets"),
    ("a later component in angle brackets", "model/users_rooms/src/Room.h",
     "#include <storage/src/Storage.h>", "which comes after model"),
    ("a test file of the same component from src/", "server/src/Server.cpp",
     '#include "server/tests/ServerFixture.h"', "a test file, from src/"),
    ("the test support from src/", "storage/src/Dao.cpp",
     '#include "test_support/src/WaitUntil.h"', "a test file, from src/"),
    ("a later sub-library of the model", "model/users_rooms/src/Room.h",
     '#include "model/text_messages/src/TextMessage.h"', "of model_messages, which comes after model"),
    ("the server library from the server base", "server/src/Statistician.cpp",
     '#include "server/src/Server.h"', "of server, which comes after server_base"),
    ("the relay from the transport", "server/tcp_connection/src/TcpWorker.cpp",
     '#include "server/udp_datagram_processor/src/UdpRelay.h"',
     "of udp_datagram_processor, which comes after tcp_connection"),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as directory:
        root = pathlib.Path(directory)
        for path, text in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        result = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
        return result.returncode, result.stdout


class CheckLayeringTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, output = run_check(CLEAN_TREE)
        self.assertEqual(code, 0, output)
        self.assertEqual(output, "")

    def test_each_planted_include_fails(self):
        for what, including, line, expected in PLANTED:
            with self.subTest(what):
                files = dict(CLEAN_TREE)
                files[including] = files.get(including, "") + line + "\n"
                code, output = run_check(files)
                self.assertNotEqual(code, 0, output)
                lines = output.splitlines()
                self.assertTrue(lines and all(l.startswith(f"{including}: includes") for l in lines), output)
                self.assertTrue(any(expected in l for l in lines), output)

    def test_repository_passes(self):
        result = subprocess.run([sys.executable, str(CHECK)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
