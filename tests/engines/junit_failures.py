# Reads a JUnit file as GitLab does: each <testcase> with a <failure> failed, and
# the failure's text is what is shown for it. Prints the failures, and how many
# of them show where the case first went wrong: its line and column.
import re
import sys
import xml.etree.ElementTree as et

failures = [case.find("failure") for case in et.parse(sys.argv[1]).getroot().iter("testcase")]
failures = [f for f in failures if f is not None]
shown = sum(bool(re.search(r"na linha \d+, coluna \d+", f.text or "")) for f in failures)
print(f"{len(failures)} {shown}")
