// The web checks print their lines as the shell checks do (tests/e2e/xvfb.sh): one a
// check, then the counts; the process's status is the verdict, which ctest reads.
const counts = { passed: 0, failed: 0 };

export function check(name, ok, detail = '') {
    if (ok) ++counts.passed;
    else ++counts.failed;
    console.log(`${ok ? 'ok' : 'FAIL'}: ${name}${detail ? ` (${detail})` : ''}`);
}

// What the engine cannot show: said, neither passed nor failed.
export function skip(name, reason) {
    console.log(`skip: ${name} because ${reason}`);
}

// Prints "P passed, F failed" and ends the process: a check that checked nothing has not passed.
export function finish() {
    console.log(`${counts.passed} passed, ${counts.failed} failed`);
    process.exit(counts.failed === 0 && counts.passed > 0 ? 0 : 1);
}
