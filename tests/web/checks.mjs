// The web checks' one way to count: a line per check, and the closing counts.
const counts = { passed: 0, failed: 0 };

export function check(name, ok, detail = '') {
    if (ok) ++counts.passed;
    else ++counts.failed;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
}

// Prints "[PREFIX: ]P passed, F failed" and ends the process with its status.
export function finish(prefix = '') {
    console.log(`${prefix}${counts.passed} passed, ${counts.failed} failed`);
    process.exit(counts.failed === 0 ? 0 : 1);
}
