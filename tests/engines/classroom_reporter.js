// Adds up runners' results as GitHub Classroom's reporter does: each runner
// named on the command line has the base64 of its JSON result in the variable
// <RUNNER>_RESULTS; the scores of the tests of every runner with a max_score are
// added up, and the job fails where a runner's status is "fail" or "error".
// Prints "total/max status", and ends with 1 where the job fails.
const fields = { name: 'string', status: 'string', message: 'string', score: 'number', line_no: 'number',
                 execution_time: 'string' };
let total = 0, max = 0, failed = false;
for (const runner of process.argv.slice(2)) {
  const encoded = process.env[`${runner.trim().toUpperCase()}_RESULTS`];
  const result = JSON.parse(Buffer.from(encoded, 'base64').toString('utf-8'));
  if (result.version !== 1 || !['pass', 'fail', 'error'].includes(result.status) || !Array.isArray(result.tests))
    throw new Error(`${runner}: not a runner's result`);
  for (const test of result.tests)
    for (const [field, type] of Object.entries(fields))
      if (typeof test[field] !== type) throw new Error(`${runner}: a test without its ${field}`);
  if (result.max_score) {
    max += result.max_score;
    for (const test of result.tests) total += test.score;
  }
  failed = failed || result.status !== 'pass';
}
console.log(`${total}/${max} ${failed ? 'fail' : 'pass'}`);
process.exit(failed ? 1 : 0);
