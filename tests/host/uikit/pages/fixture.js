// Lets a test see what the page sees: `report(label, promise)` hands the outcome to the page object's "report".
window.bridgeState = 'pending';
kvelka.ready.then(() => { window.bridgeState = 'connected'; }, error => { window.bridgeState = error.message; });

window.report = (label, promise) => Promise.resolve(promise).then(
    value => kvelka.call('report', {label, value}),
    error => kvelka.call('report', {label, error: String(error && error.message || error)}));

window.refreshCount = 0;
window.onRefreshCallback = () => { window.refreshCount += 1; };
