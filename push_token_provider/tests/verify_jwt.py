"""Verifies signed compact tokens with python3-jwt, many in one process.

Reads JSON lines {"token": ..., "key": <public key PEM>, "alg": "ES256"} on stdin and writes one
line per token: "OK" when the signature verifies under the key and algorithm, else "FAIL" and
the reason.
"""
import json
import sys

import jwt

jws = jwt.PyJWS()
for line in sys.stdin:
    line = line.strip()
    if not line:
        continue
    case = json.loads(line)
    try:
        jws.decode(case["token"], case["key"], algorithms=[case["alg"]])
        print("OK")
    except Exception as error:  # every refusal is a result to report, not a crash
        print("FAIL " + repr(error))
sys.stdout.flush()
