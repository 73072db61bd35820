# Reads a results.json as Gradescope publishes its format: a score that is the
# tests' sum, and tests each with a name, a score from 0 to its max_score, a
# status of "passed" or "failed", and an output; a failed test's output tells
# why. Prints "score/max failed".
import json
import sys

result = json.load(open(sys.argv[1], encoding="utf-8"))
tests = result["tests"]
for test in tests:
    assert isinstance(test["name"], str) and isinstance(test["output"], str), test
    assert test["status"] in ("passed", "failed"), test
    assert 0 <= test["score"] <= test["max_score"], test
    assert test["status"] == "passed" or test["output"], test
assert result["score"] == sum(test["score"] for test in tests), result["score"]
failed = sum(test["status"] == "failed" for test in tests)
print(f"{result['score']:g}/{sum(test['max_score'] for test in tests):g} {failed}")
